// platform/dataview/row_source.hpp: the rows of a retrieve still to be read, and where they come
// from. Every read of the database by a data view goes through here.
//
// A retrieve reads its first rows at once; a list with more rows than that keeps a RowSource
// and reads the rest as they are asked for (row_set.hpp). The rows still to be read come from a
// snapshot of the database on a connection of its own (db::Snapshot: a read transaction on the
// file, a REPEATABLE READ one with a cursor on the server), so
//
//   - every row of the retrieve comes from one snapshot of the database, as a whole read gives;
//   - the view's transaction may BEGIN, COMMIT or ROLLBACK between two reads without ending,
//     aborting or seeing the read, and the read holds no lock the transaction needs (a file not
//     in WAL mode, where a reader would block the writer, is read whole).
//
// A retrieve inside an open write transaction is read whole on the transaction itself, since
// only that connection sees its own pending writes.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataview/row_state.hpp"
#include "platform/value/value.hpp"

namespace rt {

class Transaction;

class RowSource {
 public:
  virtual ~RowSource() = default;
  // Appends up to `max_rows` rows, each given its place (RowState::position): the place the
  // select gives it in its last column when the source is placed, else its row number in `out`.
  // Answers how many, 0 once every row is read, -1 on an error (with the database's message in
  // `error`; the source is then done).
  virtual long Fetch(size_t max_rows, std::deque<RowState>& out, std::string& error) = 0;
  // The rows not yet fetched, counted without keeping them; the source is then done.
  virtual long CountRest() = 0;
  // Another read of the same snapshot: `sql` over the source's own parameters followed by
  // `more`, placed as Fetch says when `placed`. Null with `error` when there is no snapshot
  // left or the database refuses the text (on the server a refused text ends the snapshot, and
  // the reads still open on it fail at their next fetch).
  virtual std::unique_ptr<RowSource> Reread(const std::string& sql, const std::vector<Value>& more, bool placed,
                                            std::string& error) = 0;
};

// The select `sql` with `params` (the retrieve's, in the order of its parameters) and then
// `more` run in a snapshot of the database `trans` is connected to, placed as Fetch says when
// `placed`; nullptr when there is none to take (a memory database, a file not in WAL mode, a
// connection that does not open) and the caller reads on `trans`.
std::unique_ptr<RowSource> OpenSnapshot(const Transaction& trans, const std::string& sql,
                                        const std::vector<Value>& params, const std::vector<ColumnType>& types,
                                        bool placed = false, const std::vector<Value>& more = {});

}  // namespace rt
