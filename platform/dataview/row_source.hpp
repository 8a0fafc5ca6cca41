// platform/dataview/row_source.hpp: the rows of a retrieve still to be read, and where they come
// from. Every read of the database by a data view goes through here.
//
// A retrieve reads its first rows at once; a list with more rows than that keeps a RowSource
// and reads the rest as they are asked for (row_set.hpp). The rows still to be read come from a
// read of their own: a connection of the source's own with its own read transaction, so
//
//   - every row of the retrieve comes from one snapshot of the database, as a whole read gives;
//   - the view's transaction may BEGIN, COMMIT or ROLLBACK between two reads without ending,
//     aborting or seeing the read, and the read holds no lock the transaction needs (the file is
//     in WAL mode, where a reader never blocks the writer; a file that is not is read whole).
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
  // Appends up to `max_rows` rows; answers how many, 0 once every row is read, -1 on an error
  // (with the database's message in `error`; the source is then done).
  virtual long Fetch(size_t max_rows, std::deque<RowState>& out, std::string& error) = 0;
  // The rows not yet fetched, counted without reading them into values.
  virtual long CountRest() = 0;
  // Runs `sql` (over the same parameters) in place of the select, in the same snapshot, and
  // appends its first `max_rows` rows; answers how many. The rows not fetched before are
  // dropped. -1 when there is no snapshot left or the database refuses the text: the source is
  // then as it was; -2 when the new read failed, which ends the source (error says why).
  virtual long Requery(const std::string& sql, size_t max_rows, std::deque<RowState>& out, std::string& error) = 0;
};

// The select `sql` with `params` (in the order of its parameters) run in a snapshot of the
// database `trans` is connected to; nullptr when there is none to take (a memory database, a
// file not in WAL mode, a connection that does not open) and the caller reads on `trans`.
std::unique_ptr<RowSource> OpenSnapshot(const Transaction& trans, const std::string& sql,
                                        const std::vector<Value>& params, const std::vector<ColumnType>& types);

}  // namespace rt
