// platform/dataview/update_plan.cpp: builds DELETE, INSERT and UPDATE statements from row states.
//
// Pure: reads the definition and the rows, writes nothing. Column names come from the definition
// only (never from values), and every value travels as a parameter.
#include "platform/dataview/update_plan.hpp"

#include <algorithm>
#include <unordered_map>

namespace rt {

namespace {

std::string DbColumn(const ColumnDef& c) {
  size_t dot = c.dbname.rfind('.');
  return dot == std::string::npos ? c.dbname : c.dbname.substr(dot + 1);
}

struct Columns {
  std::vector<size_t> keys, updatable, where;
  int identity = -1;
};

Columns Resolve(const ViewDef& def, const UpdateDef& u) {
  Columns c;
  auto index = [&](const std::string& name) { return def.ColumnIndex(name); };
  for (const auto& k : u.keys)
    if (int i = index(k); i >= 0) c.keys.push_back(static_cast<size_t>(i));
  for (const auto& k : u.updatable)
    if (int i = index(k); i >= 0) c.updatable.push_back(static_cast<size_t>(i));
  if (!u.identity.empty()) c.identity = index(u.identity);
  c.where = c.keys;
  if (u.where == WhereMode::KeyAndUpdatable)
    for (size_t i : c.updatable)
      if (std::find(c.where.begin(), c.where.end(), i) == c.where.end()) c.where.push_back(i);
  return c;
}

// The WHERE values of a row as read, in the order of cols.where; each is read once, as a row
// kept packed makes a Value of it on every read.
void ReadWhere(const Columns& cols, const RowState& row, std::vector<Value>& where) {
  where.clear();
  for (size_t i : cols.where) where.push_back(row.original(i));
}

void AppendWhere(const ViewDef& def, const Columns& cols, const std::vector<Value>& where, PlannedStatement& st) {
  st.sql += " WHERE ";
  for (size_t n = 0; n < cols.where.size(); ++n) {
    if (n > 0) st.sql += " AND ";
    // '= NULL' never holds; a value read as null is matched as null.
    st.sql += DbColumn(def.columns[cols.where[n]]) + (where[n].IsNull() ? " IS NULL" : " = ?");
  }
}

void AppendWhereParams(std::vector<Value>& where, PlannedStatement& st) {
  for (Value& v : where)
    if (!v.IsNull()) st.params.push_back(std::move(v));
}

// What decides a statement's text for a row: its kind, which columns it sets and which of its
// WHERE values are null. Rows of one shape share one text, built once per plan, so the
// transaction runs one prepared statement for all of them. Written into `shape`, whose room is
// kept from row to row.
void Shape(char kind, const Columns& cols, const RowState& row, const std::vector<Value>& where, std::string& shape) {
  shape.assign(1, kind);
  if (kind == 'U')
    for (size_t i : cols.updatable) shape += row.column_changed(i) ? '1' : '0';
  shape += '/';
  for (const Value& v : where) shape += v.IsNull() ? 'n' : 'v';
}

}  // namespace

UpdatePlan UpdatePlan::Build(const ViewDef& def, const RowSet& rows) {
  UpdatePlan plan;
  if (!def.update) {
    plan.error_ = "View '" + def.name + "' has no update table and cannot be updated.";
    return plan;
  }
  const UpdateDef& u = *def.update;
  Columns cols = Resolve(def, u);

  std::unordered_map<std::string, std::string> texts;  // by Shape
  std::string shape;
  std::vector<Value> where;
  for (size_t r = 0; r < rows.deleted.size(); ++r) {
    const RowState& row = rows.deleted[r];
    if (!row.IsStored()) continue;
    PlannedStatement st{PlannedStatement::Kind::Delete, {}, {}, BufferKind::Delete, r};
    ReadWhere(cols, row, where);
    Shape('D', cols, row, where, shape);
    std::string& text = texts[shape];
    if (text.empty()) {
      st.sql = "DELETE FROM " + u.table;
      AppendWhere(def, cols, where, st);
      text = st.sql;
    } else {
      st.sql = text;
    }
    AppendWhereParams(where, st);
    plan.statements_.push_back(std::move(st));
  }

  for (BufferKind k : {BufferKind::Primary, BufferKind::Filter}) {
    const auto& buf = rows.buffer(k);
    for (size_t r = 0; r < buf.size(); ++r) {
      const RowState& row = buf[r];
      if (row.status() != RowStatus::NewModified) continue;
      PlannedStatement st{PlannedStatement::Kind::Insert, {}, {}, k, r};
      std::string names, marks;
      for (size_t i : cols.updatable) {
        if (static_cast<int>(i) == cols.identity) continue;
        names += (names.empty() ? "" : ", ") + DbColumn(def.columns[i]);
        marks += marks.empty() ? "?" : ", ?";
        st.params.push_back(row.current(i));
      }
      st.sql = names.empty() ? "INSERT INTO " + u.table + " DEFAULT VALUES"
                             : "INSERT INTO " + u.table + " (" + names + ") VALUES (" + marks + ")";
      plan.statements_.push_back(std::move(st));
    }
  }

  for (BufferKind k : {BufferKind::Primary, BufferKind::Filter}) {
    const auto& buf = rows.buffer(k);
    for (size_t r = 0; r < buf.size(); ++r) {
      const RowState& row = buf[r];
      if (row.status() != RowStatus::DataModified) continue;
      PlannedStatement st{PlannedStatement::Kind::Update, {}, {}, k, r};
      st.params.reserve(cols.updatable.size() + cols.where.size());
      for (size_t i : cols.updatable)
        if (row.column_changed(i)) st.params.push_back(row.current(i));
      if (st.params.empty()) continue;  // only columns that are not written were set
      ReadWhere(cols, row, where);
      Shape('U', cols, row, where, shape);
      std::string& text = texts[shape];
      if (text.empty()) {
        std::string sets;
        for (size_t i : cols.updatable)
          if (row.column_changed(i)) sets += (sets.empty() ? "" : ", ") + DbColumn(def.columns[i]) + " = ?";
        st.sql = "UPDATE " + u.table + " SET " + sets;
        AppendWhere(def, cols, where, st);
        text = st.sql;
      } else {
        st.sql = text;
      }
      AppendWhereParams(where, st);
      plan.statements_.push_back(std::move(st));
    }
  }
  return plan;
}

}  // namespace rt
