// platform/ui/data_window.hpp: the data-view control (`dw_...`): a data view on a window, with
// the current row and column, selection, focus and the pending edit of the current cell.
//
// The edit cycle: SetEditText() holds the text being typed (raising editchanged per call); it is
// not in the row. AcceptText() checks it against the column's edit style, mask and limit, then
// raises itemchanged(row, dwo, data): 0 places the value, 1 keeps the text and the focus (-1),
// 2 drops the text and moves on. A text that fails the check raises itemerror instead (0: the
// front end is told, except for a half-typed date; 1: silent; 2 and 3: the text is dropped).
// SetItem from code raises nothing.
//
// Events: a slot in `on` (filled by the window: `dw_head->on.itemchanged = [this](...){ return
// dw_head_itemchanged(...); }`) replaces the control class's virtual handler of the same name
// (itemchanged(), ...), which a control class such as uo_dw_father overrides; a window's handler
// calls `dw_x->itemchanged(...)` to run its control class's script first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/ui/control.hpp"

namespace rt {
class Transaction;
}

namespace rt::ui {

class DataWindow : public Control, private rt::DataViewObserver {
 public:
  explicit DataWindow(std::string name);
  ~DataWindow() override;

  // ---- the data view ----
  // Creates the view of that name (the `dataobject` property); an unknown name throws
  // rt::DefinitionError. The current row becomes 0, the column the first in tab order.
  void SetDataObject(const std::string& view_name);
  void SetDataObject(std::shared_ptr<const rt::ViewDef> def);  // for tests and built definitions
  const std::string& dataobject() const;  // "" while none
  // Shows the rows of `primary` (the same DataView object); this control keeps its own current
  // row. The primary must outlive the sharing. -1 when the primary has no view.
  int ShareData(DataWindow& primary);
  int ShareDataOff();
  bool HasView() const { return view_ != nullptr; }
  rt::DataView& view();  // precondition HasView(); std::logic_error otherwise
  const rt::DataView& view() const;

  // ---- engine calls, forwarded (no view: -1, 0 for counts, nulls for items) ----
  int SetTransObject(rt::Transaction& trans);
  // The engine's retrieve, then: row 1 current (0 when empty) with rowfocuschanged on this control
  // and every control sharing its rows, then retrieveend(rowcount); on failure dberror. The
  // answer and rowcount read the rows of a list not read yet when used as numbers.
  rt::RetrieveCount Retrieve(const std::vector<rt::Value>& args = {});
  rt::RetrieveCount Retrieve(const std::string& arg);
  long InsertRow(long before);   // an insert into an empty view makes the new row current
  int DeleteRow(long row);       // 0: the current row
  int Reset();
  long RowCount() const;  // every row read first
  // Whether the row exists, reading the list up to it (no more) when it is not read yet.
  bool HasRow(long row) const;
  long DeletedCount() const;
  long ModifiedCount() const;
  long FilteredCount() const;
  long RowsCopy(long row, long before = 0);
  rt::Value GetItem(long row, const std::string& column) const;
  rt::Value GetItem(long row, int column) const;
  std::string GetItemString(long row, const std::string& column) const;
  int SetItem(long row, const std::string& column, const rt::Value& value);
  int SetItem(long row, int column, const rt::Value& value);
  rt::RowStatus GetItemStatus(long row, const std::string& column,
                              rt::BufferKind buffer = rt::BufferKind::Primary) const;
  int SetItemStatus(long row, const std::string& column, rt::BufferKind buffer,
                    rt::RowStatus status);
  // Accepts the pending edit first (a refused edit stops the update: -1), then the engine's
  // update; a failed update raises dberror with the transaction's error text.
  // With reset false the view keeps its statuses until ResetUpdate(), called after COMMIT.
  [[nodiscard]] int Update(bool accept = true, bool reset = true);
  int ResetUpdate();
  int SetFilter(const std::string& text);
  int Filter();
  int SetSort(const std::string& text);
  int Sort();
  rt::DataView* GetChild(const std::string& column);
  std::string Describe(const std::string& property) const;
  std::string Modify(const std::string& text);
  rt::Value GetComputed(const std::string& name, long row = 1) const;

  // A column object by name, for a scripted itemchanged: dw.Object("amount_plan").
  Dwo Object(const std::string& name) const { return Dwo{name}; }

  // ---- current row and column ----
  long GetRow() const { return current_row_; }
  // Accepts the pending edit, raises rowfocuschanging(current, row) (nonzero refuses) and
  // rowfocuschanged(row). 1 done or already current; -1 out of range, edit refused or refused.
  int SetRow(long row);
  int ScrollToRow(long row);  // makes the row (kept within 1..RowCount) current
  int GetColumn() const { return current_column_; }  // 1-based; 0 none
  std::string GetColumnName() const;
  // Accepts the pending edit, then raises itemfocuschanged(row, dwo). 1 or -1 (unknown column).
  int SetColumn(const std::string& column);
  int SetColumn(int column);
  int SelectRow(long row, bool select);  // row 0: every row

  // ---- scroll bars (the control's own settings; the front end shows them) ----
  bool hscrollbar() const { return hscrollbar_; }
  bool vscrollbar() const { return vscrollbar_; }
  void SetHScrollBar(bool on);
  void SetVScrollBar(bool on);
  bool IsSelected(long row) const;
  long GetSelectedRow(long after) const;  // the first selected row after `after`; 0 none

  // ---- keyboard (front-end settings, no event of their own) ----
  // A list whose rows are whole documents: Tab leaves the control for the next one instead of
  // walking its cells (and past the last one into the next row's document).
  bool tab_leaves() const { return tab_leaves_; }
  void SetTabLeaves(bool on) { tab_leaves_ = on; }
  // A key the window's scripts bind in this control's key event (Control+S splitting a line):
  // inside the control it goes to that event, before any shortcut of the window's tools.
  void BindKey(int key_code, int key_flags) { bound_keys_.push_back({key_code, key_flags}); }
  bool BindsKey(int key_code, int key_flags) const {
    for (const auto& k : bound_keys_) {
      if (k.first == key_code && k.second == key_flags) return true;
    }
    return false;
  }

  // ---- the pending edit ----
  bool HasPendingEdit() const { return pending_.has_value(); }
  // Sets the text being typed in the current cell and raises editchanged. -1 without a current
  // row and column.
  int SetEditText(const std::string& text);
  // The pending text, or the current cell's value as text when nothing is being typed.
  std::string GetText() const;
  // See the head of this file. 1 placed, dropped or nothing pending; -1 refused.
  int AcceptText();
  // The clerk gave the typing up (Esc): the pending text goes, the cell keeps the value it had,
  // and no itemchanged is raised.
  void DiscardEdit();

  // ---- input from the front end: what the clerk did (desktop and headless share these) ----
  // Focus, clicked(x, y, row, dwo); when clicked answers 0 and the row is a row, SetRow and, for
  // a column name, SetColumn. Answers clicked's result.
  long InputClick(long row, const std::string& column, int x = 0, int y = 0);
  long InputDoubleClick(long row, const std::string& column, int x = 0, int y = 0);  // click first
  long InputRightClick(long row, const std::string& column, int x = 0, int y = 0);
  long InputKey(int key_code, int key_flags);
  // Types `text` into the current cell key by key: editchanged for each prefix, the last being
  // the whole text. -1 without a current cell.
  int InputType(const std::string& text);

  // ---- events ----
  struct Events {
    std::function<EventResult(long row, Dwo dwo, const std::string& data)> itemchanged;
    std::function<EventResult(long row, Dwo dwo, const std::string& data)> itemerror;
    std::function<EventResult(long row, Dwo dwo, const std::string& data)> editchanged;
    std::function<EventResult(long currentrow, long newrow)> rowfocuschanging;
    std::function<EventResult(long currentrow)> rowfocuschanged;
    std::function<EventResult(long row, Dwo dwo)> itemfocuschanged;
    std::function<EventResult(int xpos, int ypos, long row, Dwo dwo)> clicked;
    std::function<EventResult(int xpos, int ypos, long row, Dwo dwo)> doubleclicked;
    std::function<EventResult(int xpos, int ypos, long row, Dwo dwo)> rbuttondown;
    std::function<EventResult(int key, int keyflags)> key;
    std::function<EventResult(rt::RetrieveCount rowcount)> retrieveend;
    std::function<EventResult()> getfocus;
    std::function<EventResult()> losefocus;
    std::function<EventResult(long sqldbcode, const std::string& sqlerrtext)> dberror;
  } on;

  // The control class's handlers; a slot above replaces the one of the same name.
  virtual EventResult itemchanged(long row, Dwo dwo, const std::string& data) { return {}; }
  virtual EventResult itemerror(long row, Dwo dwo, const std::string& data) { return {}; }
  virtual EventResult editchanged(long row, Dwo dwo, const std::string& data) { return {}; }
  virtual EventResult rowfocuschanging(long currentrow, long newrow) { return {}; }
  virtual EventResult rowfocuschanged(long currentrow) { return {}; }
  virtual EventResult itemfocuschanged(long row, Dwo dwo) { return {}; }
  virtual EventResult clicked(int xpos, int ypos, long row, Dwo dwo) { return {}; }
  virtual EventResult doubleclicked(int xpos, int ypos, long row, Dwo dwo) { return {}; }
  virtual EventResult rbuttondown(int xpos, int ypos, long row, Dwo dwo) { return {}; }
  virtual EventResult key(int key, int keyflags) { return {}; }
  virtual EventResult retrieveend(rt::RetrieveCount rowcount) { return {}; }
  virtual EventResult getfocus() { return {}; }
  virtual EventResult losefocus() { return {}; }
  virtual EventResult dberror(long sqldbcode, const std::string& sqlerrtext) { return {}; }

  // Raising an event: the slot or the control class's handler, answered through Answer().
  long RaiseItemChanged(long row, Dwo dwo, const std::string& data);
  long RaiseItemError(long row, Dwo dwo, const std::string& data);
  long RaiseEditChanged(long row, Dwo dwo, const std::string& data);
  long RaiseRowFocusChanging(long currentrow, long newrow);
  long RaiseRowFocusChanged(long currentrow);
  long RaiseItemFocusChanged(long row, Dwo dwo);
  long RaiseClicked(int xpos, int ypos, long row, Dwo dwo);
  long RaiseDoubleClicked(int xpos, int ypos, long row, Dwo dwo);
  long RaiseRButtonDown(int xpos, int ypos, long row, Dwo dwo);
  long RaiseKey(int key, int keyflags);
  long RaiseRetrieveEnd(rt::RetrieveCount rowcount);
  long RaiseDbError(long sqldbcode, const std::string& sqlerrtext);

  // By name, with the arguments in the order above ("itemchanged": row, dwo, data). -1 unknown.
  long TriggerEvent(const std::string& event, const EventArgs& args = {}) override;

 protected:
  void OnGetFocus() override;
  void OnLoseFocus() override;

 private:
  // rt::DataViewObserver: keeps the current row and the selection on the same rows.
  void RowsReset() override;
  void RetrieveEnded(const rt::RetrieveCount&) override {}  // the count is not needed
  void RowInserted(long row) override;
  void RowAboutToBeRemoved(long row) override;

  std::vector<DataWindow*> Group();  // the controls showing these rows, the holder first
  std::string ErrorText() const;
  void TellDbError(const std::string& text);
  void AttachView(rt::DataView* view);
  void DetachView();
  void AfterRetrieve();       // row 1 current (0 when empty), rowfocuschanged
  void MoveToRow(long row);   // sets the current row and raises rowfocuschanged, unconditionally
  void MarkMoved(long row);   // during an engine notice: the row moves, told later
  void TellMovedRows();       // after an engine call: rowfocuschanged where the row moved
  int FirstTabColumn() const;

  std::unique_ptr<rt::DataView> owned_;     // the view this control holds, if it holds one
  rt::DataView* view_ = nullptr;            // borrowed when sharing: owned_ or the primary's
  DataWindow* primary_ = nullptr;           // borrowed: the control whose rows this one shows
  std::vector<DataWindow*> sharers_;        // borrowed: controls showing this one's rows
  long current_row_ = 0;
  int current_column_ = 0;
  std::vector<bool> selected_;              // per primary-buffer row
  std::optional<std::string> pending_;      // the text being typed in the current cell
  bool hscrollbar_ = true, vscrollbar_ = true;
  bool tab_leaves_ = false;
  std::vector<std::pair<int, int>> bound_keys_;  // (key code, key flags)
  bool in_itemchanged_ = false;             // see AcceptText
  bool retrieving_ = false;                 // the group's own retrieve is replacing the rows
  bool row_moved_ = false;                  // an engine notice moved the current row
};

}  // namespace rt::ui
