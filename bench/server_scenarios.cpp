// bench/server_scenarios.cpp: the engine on a database server beside raw libpq doing the same
// reads and writes (each statement prepared once, the writes in one transaction).
//
// The data is the file's, copied into an empty schema of the server's database; the raw side
// runs the engine's own statements (the same texts, the same values), so a ratio says what the
// engine and its driver add over the client library.
#include <libpq-fe.h>

#include <map>
#include <stdexcept>

#include "bench/bench_data.hpp"
#include "bench/measure.hpp"
#include "bench/report.hpp"
#include "host/db/database.hpp"
#include "host/db/server_schema.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/dataview/update_plan.hpp"
#include "platform/db/statement.hpp"
#include "platform/db/transaction.hpp"

namespace bench {
namespace {

std::string N(long n) { return std::to_string(n); }

std::unique_ptr<rt::DataView> View(const std::string& name) {
  auto v = rt::DataView::Create(name);
  v->SetTransObject(sqlca);
  return v;
}

// A raw connection with its statements prepared once per text.
class Raw {
 public:
  explicit Raw(const std::string& target) : conn_(PQconnectdb(target.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
  }
  ~Raw() { PQfinish(conn_); }
  // Every cell of every row copied out as text (null as an empty text).
  size_t Read(const std::string& sql, const std::vector<rt::Value>& args) {
    PGresult* res = Run(sql, args);
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(PQntuples(res)));
    const int cols = PQnfields(res);
    for (size_t r = 0; r < rows.size(); ++r) {
      rows[r].reserve(static_cast<size_t>(cols));
      for (int c = 0; c < cols; ++c)
        rows[r].emplace_back(PQgetvalue(res, static_cast<int>(r), c),
                             static_cast<size_t>(PQgetlength(res, static_cast<int>(r), c)));
    }
    PQclear(res);
    return rows.size();
  }
  void Exec(const char* sql) {
    PGresult* res = PQexec(conn_, sql);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    PQclear(res);
    if (!ok) throw std::runtime_error(PQerrorMessage(conn_));
  }
  // BEGIN, the plan's statements, COMMIT: as the engine's Update and the transaction's Commit do.
  void RunPlan(const rt::UpdatePlan& plan) {
    Exec("BEGIN");
    for (const rt::PlannedStatement& st : plan.statements()) PQclear(Run(st.sql, st.params));
    Exec("COMMIT");
  }

 private:
  PGresult* Run(const std::string& sql, const std::vector<rt::Value>& args) {
    auto found = names_.find(sql);
    if (found == names_.end()) {
      std::vector<std::string> unused;
      const std::string name = "r" + N(static_cast<long>(names_.size()));
      PGresult* p = PQprepare(conn_, name.c_str(), rt::db::NumberParameters(sql, unused).c_str(), 0, nullptr);
      const bool ok = PQresultStatus(p) == PGRES_COMMAND_OK;
      PQclear(p);
      if (!ok) throw std::runtime_error(PQerrorMessage(conn_));
      found = names_.emplace(sql, name).first;
    }
    std::vector<std::string> texts(args.size());
    std::vector<const char*> values(args.size(), nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i].IsNull()) continue;
      texts[i] = args[i].ToText();
      values[i] = texts[i].c_str();
    }
    PGresult* res = PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()), values.data(),
                                   nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(res);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
      const std::string why = PQerrorMessage(conn_);
      PQclear(res);
      throw std::runtime_error(why);
    }
    return res;
  }
  PGconn* conn_;
  std::map<std::string, std::string> names_;
};

}  // namespace

void RunServerScenarios(Context& ctx, const std::string& target, const std::string& file) {
  // The file's data copied into the server's empty schema.
  {
    rt::Transaction from;
    if (from.Connect(file) != 0) throw std::runtime_error(from.SQLErrText);
    if (sqlca.Connect(target) != 0 || sqlca.BeginImmediate() != 0 || host::LoadSchema(sqlca) != 0 ||
        host::CopyRows(from, sqlca) != 0 || sqlca.Commit() != 0)
      throw std::runtime_error("the copy to the server failed: " + sqlca.SQLErrText);
    sqlca.ExecuteScript("ANALYZE");
  }
  Raw raw(target);
  const std::string big = BigBill(ctx.sizes);
  const long bills = ctx.sizes.bills, lines = ctx.sizes.lines;

  const std::string list = rt::DataView::Create("d_outstock_list")->def().select;
  PairedStats retrieve = RepeatPaired(
      ctx.runs, [&] {
        Stopwatch t;
        const size_t n = raw.Read(list, {});
        const double ms = t.Ms();
        if (static_cast<long>(n) != bills) ctx.Fault("raw list read " + N(static_cast<long>(n)) + " rows");
        return ms;
      },
      [&] {
        auto v = View("d_outstock_list");
        Stopwatch t;
        const long n = v->Retrieve();
        v->RowCount();  // every row read, as the raw side reads them
        const double ms = t.Ms();
        if (n != bills) ctx.Fault("list retrieve gave " + N(n) + " rows");
        return ms;
      });
  ctx.Add({"list retrieve, " + N(bills) + " bills", retrieve.engine, retrieve.raw, 1.3});

  const std::string detail = rt::DataView::Create("d_outstock_detail")->def().select;
  PairedStats detail_read = RepeatPaired(
      ctx.runs, [&] {
        Stopwatch t;
        raw.Read(detail, {rt::Value::FromString(big)});
        return t.Ms();
      },
      [&] {
        auto v = View("d_outstock_detail");
        Stopwatch t;
        const long n = v->Retrieve({rt::Value::FromString(big)});
        const double ms = t.Ms();
        if (n != lines) ctx.Fault("detail retrieve gave " + N(n) + " rows");
        return ms;
      });
  ctx.Add({"detail retrieve, " + N(lines) + " lines", detail_read.engine, detail_read.raw, 1.3});

  // One column changed on every line; the raw side runs the plan the engine would run.
  int run_no = 0;
  auto changed_lines = [&](const char* who) {
    auto v = View("d_outstock_detail");
    v->Retrieve({rt::Value::FromString(big)});
    ++run_no;
    for (long r = 1; r <= v->RowCount(); ++r)
      v->SetItem(r, "memo", rt::Value::FromString(std::string(who) + " " + N(run_no) + " " + N(r)));
    return v;
  };
  PairedStats update = RepeatPaired(
      ctx.runs, [&] {
        auto v = changed_lines("raw");
        rt::UpdatePlan plan = rt::UpdatePlan::Build(v->def(), v->row_set());
        Stopwatch t;
        raw.RunPlan(plan);
        return t.Ms();
      },
      [&] {
        auto v = changed_lines("engine");
        Stopwatch t;
        const int rc = v->Update();
        const int commit = sqlca.Commit();
        const double ms = t.Ms();
        if (rc != 1 || commit != 0) {
          ctx.Fault("detail update failed: " + sqlca.SQLErrText);
          sqlca.Rollback();
        }
        return ms;
      });
  ctx.Add({"Update + COMMIT, " + N(lines) + " lines", update.engine, update.raw, 1.3});

  // A new notice of `lines` lines saved: its lines inserted and committed.
  auto new_notice = [&](const std::string& bill) {
    auto v = View("d_outstock_detail");
    for (long i = 1; i <= lines; ++i) {
      const long r = v->InsertRow(0);
      v->SetItem(r, "outstock_id", rt::Value::FromString(bill));
      v->SetItem(r, "materiel_code", rt::Value::FromString("M00001"));
      v->SetItem(r, "amount_plan", rt::Value::FromLong(i));
    }
    return v;
  };
  PairedStats save = RepeatPaired(
      ctx.runs, [&] {
        auto v = new_notice("RAWNEW" + N(++run_no));
        rt::UpdatePlan plan = rt::UpdatePlan::Build(v->def(), v->row_set());
        Stopwatch t;
        raw.RunPlan(plan);
        return t.Ms();
      },
      [&] {
        auto v = new_notice("ENGNEW" + N(++run_no));
        Stopwatch t;
        const int rc = v->Update();
        const int commit = sqlca.Commit();
        const double ms = t.Ms();
        if (rc != 1 || commit != 0) {
          ctx.Fault("new notice save failed: " + sqlca.SQLErrText);
          sqlca.Rollback();
        }
        return ms;
      });
  ctx.Add({"save of a new " + N(lines) + "-line notice", save.engine, save.raw, 1.3});
  sqlca.Disconnect();
}

}  // namespace bench
