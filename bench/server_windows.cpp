// bench/server_windows.cpp: the windows' scenarios of the file (every window opened with its list
// shown, the notice saved, the query window scrolled, its memory) run again on the server the
// data was copied to, each raw figure read by libpq alone.
//
// The raw read runs the view's select as written (its parameters numbered as the server wants
// them), every cell copied out of the result: whole numbers as int64_t, the rest as text.
#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>

#include "bench/report.hpp"
#include "platform/db/statement.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

namespace bench {
namespace {

constexpr unsigned kInt8Oid = 20, kInt4Oid = 23, kInt2Oid = 21;

class RawServer {
 public:
  explicit RawServer(const std::string& target) : conn_(PQconnectdb(target.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
  }
  ~RawServer() { PQfinish(conn_); }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  RawRows Read(const std::string& sql, const std::vector<std::string>& args) {
    std::vector<std::string> unused;
    const std::string text = rt::db::NumberParameters(sql, unused);
    std::vector<const char*> values;
    for (const std::string& a : args) values.push_back(a.c_str());
    PGresult* res = PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0);
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
      const std::string why = PQerrorMessage(conn_);
      PQclear(res);
      throw std::runtime_error(why);
    }
    const int rows = PQntuples(res), cols = PQnfields(res);
    RawRows out(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      RawRow& row = out[static_cast<size_t>(r)];
      row.reserve(static_cast<size_t>(cols));
      for (int c = 0; c < cols; ++c) {
        const unsigned type = PQftype(res, c);
        if (PQgetisnull(res, r, c)) row.emplace_back(std::monostate{});
        else if (type == kInt8Oid || type == kInt4Oid || type == kInt2Oid)
          row.emplace_back(static_cast<int64_t>(std::strtoll(PQgetvalue(res, r, c), nullptr, 10)));
        else row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
      }
    }
    PQclear(res);
    return out;
  }

 private:
  PGconn* conn_;
};

}  // namespace

void RunServerWindowScenarios(Context& ctx, const std::string& target) {
  if (sqlca.Connect(target) != 0) throw std::runtime_error(sqlca.SQLErrText);
  RawServer raw(target);
  ctx.raw = [&raw](const std::string& sql, const std::vector<std::string>& args) { return raw.Read(sql, args); };
  ctx.db = nullptr;
  RunNoticeWindowScenarios(ctx);
  RunLaterWindowScenarios(ctx);
  ctx.raw = nullptr;
  rt::ui::WindowRegistry::Instance().CloseAll();
  sqlca.Disconnect();
}

}  // namespace bench
