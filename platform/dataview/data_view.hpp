// platform/dataview/data_view.hpp: the data-view engine: rows of one definition, their buffers
// and statuses, retrieve, update, filter, sort, drop-down children, Describe/Modify, computed fields.
//
// Row and column statuses (row_state.hpp owns them; nothing else writes them):
//
//     InsertRow ----------------------------> New --SetItem--> NewModified
//     Retrieve / successful Update ---------> NotModified --SetItem--> DataModified
//     RowsCopy (the copy) ------------------> NewModified
//     SetItem with a value equal to the old one still marks the row modified.
//
// Update() writes DELETE (delete buffer), then INSERT (NewModified rows, identity left out and
// read back), then UPDATE (DataModified rows, changed updatable columns). The WHERE carries the
// key, or the key and the retrieved values of the updatable columns (IS NULL for a null). A
// statement that touches no row fails the update. Failure: -1, every status kept, no COMMIT or
// ROLLBACK, the error left in the transaction. Success: 1, statuses reset. Nothing to write: 1.
//
// Rows and columns are 1-based in this interface, as the scripts count them; column names are the
// view's names. Setting an item from code raises no script event (itemchanged is the control's).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataview/definition.hpp"
#include "platform/value/value.hpp"

namespace rt {

class Transaction;

enum class RowStatus { NotModified, DataModified, New, NewModified };
enum class BufferKind { Primary, Filter, Delete };

class RowSet;  // the buffers (row_set.hpp)

// How many rows a retrieve found, for as long as some of them are not read yet: its answer
// (RetrieveCount) holds it, and the rows' reader counts into it (row_set.cpp).
struct RetrieveTally {
  long count = 0;          // rows read from the database so far
  bool complete = false;   // every row read (or counted): `count` is the answer
  RowSet* rows = nullptr;  // the rows still reading into `count`; null once complete
};

// What Retrieve answers: the rows found, or -1 on a failed select. A list read a screen at a
// time knows how many rows it has only once it has read them all, so the answer reads the rest
// when it is used as a number, and an answer never used costs nothing. Used after the view was
// retrieved again, reset or dropped, it still answers the rows of its own retrieve.
class RetrieveCount {
 public:
  explicit RetrieveCount(long known) : known_(known) {}
  explicit RetrieveCount(std::shared_ptr<RetrieveTally> tally) : tally_(std::move(tally)) {}
  operator long() const;  // NOLINT: answers as the number it stands for
  // -1 without reading any further row.
  bool Failed() const { return !tally_ && known_ < 0; }

 private:
  long known_ = 0;
  std::shared_ptr<RetrieveTally> tally_;  // set while the count was open at the retrieve
};

// Engine notices for a front end (desktop repaints on them); not script events.
class DataViewObserver {
 public:
  virtual ~DataViewObserver() = default;
  virtual void RowsReset() {}                       // retrieve, reset, filter, sort
  virtual void RowInserted(long row) {}
  virtual void RowAboutToBeRemoved(long row) {}
  virtual void ItemChanged(long row, int column) {} // column 1-based
  virtual void RetrieveEnd(long rowcount) {}        // after RowsReset of a retrieve
  // The same with the retrieve's answer, which reads every row when it is used as a number: an
  // observer that needs no count overrides this one to leave the rest of a list unread.
  virtual void RetrieveEnded(const RetrieveCount& rows);
};



class DataView {
 public:
  explicit DataView(std::shared_ptr<const ViewDef> def);
  static std::unique_ptr<DataView> Create(const std::string& view_name);  // throws DefinitionError
  ~DataView();

  const ViewDef& def() const;
  const std::string& name() const;

  void SetTransObject(Transaction& trans);  // borrowed
  Transaction* transaction() const;

  // Shows the rows of `primary` (the same row set, not a copy) until ShareDataOff, which leaves
  // this view empty. The columns must match in number and type; 1, or -1 with LastError().
  int ShareData(DataView& primary);
  void ShareDataOff();
  // The buffers themselves, for UpdatePlan and tests (row_set.hpp).
  RowSet& row_set();
  const RowSet& row_set() const;

  // Replaces the primary buffer, clears filter and delete buffers, applies sort (and a filter that
  // was set), answers the row count, or -1 on a failed select (the view is then empty and the
  // error text is in the transaction and in LastError()). A null or empty argument matches nothing.
  //
  // Rows are read as they are needed: the retrieve returns once the first screen's rows are
  // read; a row beyond them is read when it is asked for, and every row before anything that
  // needs them all (RowCount, a sort, a filter, an insert or delete, an aggregate, a reading of
  // the buffers). What is shown is the same as a read of every row at the retrieve.
  RetrieveCount Retrieve(const std::vector<Value>& args = {});
  const std::string& LastError() const;

  long RowCount() const;         // primary buffer (every row read first)
  // The rows of the primary buffer read so far; RowCount() once every row is read.
  long RowsRead() const;
  // Whether every row of the primary buffer is read (rows a filter of the database hid may
  // still be unread: FilteredCount reads them).
  bool AllRowsRead() const;
  // Whether `row` of the primary buffer exists, reading up to it when it is not read yet.
  bool HasRow(long row) const;
  long FilteredCount() const;
  long DeletedCount() const;
  long ModifiedCount() const;    // DataModified + NewModified rows of primary and filter buffers

  long InsertRow(long before);   // 0 appends; answers the new row's number, -1 on a bad row
  int DeleteRow(long row);       // 1 or -1; a stored row moves to the delete buffer
  int Reset();                   // empties every buffer; no deletions pending
  int RowsDiscard(long first, long last, BufferKind buffer);  // drops rows without a deletion
  // Copies `row` of the primary buffer to just below it (before `before` when given); the copy is
  // NewModified and its identity column is null. Answers the new row's number or -1.
  long RowsCopy(long row, long before = 0);

  // Items. Column by name or 1-based number. Out-of-range row or unknown column: a null value of
  // type String and, for SetItem, -1.
  Value GetItem(long row, const std::string& column, BufferKind buffer = BufferKind::Primary,
                bool original = false) const;
  Value GetItem(long row, int column, BufferKind buffer = BufferKind::Primary,
                bool original = false) const;
  // The item as text with no format (Value::ToText); "" for a null. Scripts that must tell a null
  // from an empty text use GetItem.
  std::string GetItemString(long row, const std::string& column) const;
  int SetItem(long row, const std::string& column, const Value& v);  // rounds decimals to scale
  int SetItem(long row, int column, const Value& v);
  // Converts text as typed into the column's type; -1 when it does not convert.
  int SetItemText(long row, const std::string& column, const std::string& text);

  RowStatus GetItemStatus(long row, const std::string& column,
                          BufferKind buffer = BufferKind::Primary) const;  // "" = the row's
  int SetItemStatus(long row, const std::string& column, BufferKind buffer, RowStatus status);

  // 1 or -1, see above. With reset false the statements run but the view keeps every status,
  // the delete buffer and the identities to read back until ResetUpdate(): the caller resets only
  // after its COMMIT went through, so a failed COMMIT (rolled back) leaves the work to retry.
  [[nodiscard]] int Update(bool reset = true);
  // Takes the stored state after Update(false): identities read back, statuses NotModified,
  // delete buffer emptied. -1 when no Update(false) is waiting.
  int ResetUpdate();

  // Filter and sort in the expression language. A filter text that does not parse leaves the
  // rows as they were and answers -1 (LastError() says why); a null/empty filter shows all rows.
  int SetFilter(const std::string& text);
  int Filter();
  int SetSort(const std::string& text);
  int Sort();

  // The drop-down child view of a dddw column (created and retrieved on first use).
  DataView* GetChild(const std::string& column);

  // Describe("col.prop") answers the property's text ("!" unknown); Modify("col.prop='...' ...")
  // answers "" on success or an error text, applying nothing of a refused text.
  std::string Describe(const std::string& property) const;
  std::string Modify(const std::string& text);
  // The effective value of a cell property for one row: "background.color", "color",
  // "visible", "protect"; an expression property is evaluated for that row. nullopt when unset.
  std::optional<long> CellProperty(long row, const std::string& column,
                                   const std::string& property) const;

  // Computed fields by name; aggregate fields are the same for every row (row 1 of an empty view too).
  Value GetComputed(const std::string& name, long row = 1) const;
  std::string GetComputedText(const std::string& name, long row = 1) const;  // formatted

  // What the clerk sees in a cell: code tables, drop-down display columns, display formats;
  // an unknown code shows as stored.
  std::string GetDisplayText(long row, const std::string& column) const;

  // Evaluates an expression for a row (Describe("evaluate(...)") in the runtime).
  Value Evaluate(const std::string& expression, long row) const;

  void AddObserver(DataViewObserver* o);     // borrowed
  void RemoveObserver(DataViewObserver* o);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
