// platform/db/row_cursor.cpp: a cursor's rows handed over cell by cell (driver.hpp), for a
// cursor that has no faster way than its own Values.
#include "platform/db/driver.hpp"

namespace rt::db {

long RowCursor::FetchInto(std::size_t max_rows, CellSink& sink, std::string& error) {
  std::vector<std::vector<Value>> rows;
  const long n = Fetch(max_rows, rows, error);
  for (const std::vector<Value>& row : rows) {
    for (const Value& v : row) {
      if (!v.IsNull() && v.type() == Type::String) sink.Text(v.AsString());
      else sink.Cell(v);
    }
    sink.EndRow();
  }
  return n;
}

}  // namespace rt::db
