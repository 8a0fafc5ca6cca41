// platform/dataview/update_plan.hpp: turns a view's pending changes into SQL statements with their
// parameters, without running them (update.cpp runs them), so the SQL can be checked without a database.
//
// Order: DELETE for the delete buffer, INSERT for NewModified rows, UPDATE for DataModified rows
// (primary buffer, then filter buffer). Columns are written by their database name without the
// table (the update table's own column). INSERT lists every updatable column but the identity;
// UPDATE sets the updatable columns that were set; the WHERE holds the key's values as read, and
// in KeyAndUpdatable mode every updatable column's value as read too, `col IS NULL` for a null.
// Every value is a parameter; no value is ever part of the text.
#pragma once

#include <string>
#include <vector>

#include "platform/dataview/definition.hpp"
#include "platform/dataview/row_set.hpp"

namespace rt {

struct PlannedStatement {
  enum class Kind { Delete, Insert, Update } kind = Kind::Update;
  std::string sql;
  std::vector<Value> params;
  BufferKind buffer = BufferKind::Primary;  // where the row stands
  size_t index = 0;                         // 0-based within that buffer
};

class UpdatePlan {
 public:
  // A view without [update] gives a plan with error() set and no statements.
  static UpdatePlan Build(const ViewDef& def, const RowSet& rows);

  const std::vector<PlannedStatement>& statements() const { return statements_; }
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }

 private:
  std::vector<PlannedStatement> statements_;
  std::string error_;
};

}  // namespace rt
