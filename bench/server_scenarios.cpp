// bench/server_scenarios.cpp: the engine on a database server beside raw libpq doing the same
// reads and writes (each statement prepared once, the writes in one transaction).
//
// The data is the file's, copied into the empty schema the target names; the raw side runs the engine's own statements (the
// same texts as the driver prepares them, the same values), one round trip each, so a ratio
// says what the engine and its driver add over the client library. Each scenario is timed on
// both clocks at once: the processor time of this program, and the wall clock, which also
// holds the server's work and the waits for it (what the clerk waits for).
#include <libpq-fe.h>
#include <time.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "bench/bench_data.hpp"
#include "bench/measure.hpp"
#include "bench/report.hpp"
#include "host/db/database.hpp"
#include "host/db/server_schema.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/dataview/update_plan.hpp"
#include "platform/db/server_dialect.hpp"
#include "platform/db/transaction.hpp"

namespace bench {
namespace {

std::string N(long n) { return std::to_string(n); }

std::unique_ptr<rt::DataView> View(const std::string& name) {
  auto v = rt::DataView::Create(name);
  v->SetTransObject(sqlca);
  return v;
}

// Milliseconds of processor time and of the wall clock since construction.
class BothClocks {
 public:
  BothClocks() : cpu_(CpuMs()), wall_(std::chrono::steady_clock::now()) {}
  std::pair<double, double> Ms() const {
    return {CpuMs() - cpu_,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count()};
  }

 private:
  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  double cpu_;
  std::chrono::steady_clock::time_point wall_;
};

// Runs each side `runs` times in turn (as RepeatPaired does); each run answers both clocks'
// milliseconds of its timed part. Adds one line per clock.
void AddPaired(Context& ctx, const std::string& scenario, const std::function<std::pair<double, double>()>& raw,
               const std::function<std::pair<double, double>()>& engine) {
  std::vector<std::pair<double, double>> r, e;
  for (int i = 0; i < std::max(ctx.runs, 1); ++i) {
    r.push_back(raw());
    e.push_back(engine());
  }
  auto stats = [](const std::vector<std::pair<double, double>>& times, bool wall) {
    std::size_t i = 0;
    return Repeat(static_cast<int>(times.size()), [&] {
      const auto& t = times[i++];
      return wall ? t.second : t.first;
    });
  };
  ctx.Add({scenario, stats(e, false), stats(r, false), 1.3, 0, "cpu ms"});
  ctx.Add({scenario, stats(e, true), stats(r, true), 1.3, 0, "wall ms"});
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
      PGresult* p = PQprepare(conn_, name.c_str(), rt::db::ServerText(sql, unused).c_str(), 0, nullptr);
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
  // The file's data copied into the server's empty schema, where the windows' scenarios
  // (server_windows.cpp) read it after.
  {
    rt::Transaction from;
    if (from.Connect(file) != 0) throw std::runtime_error(from.SQLErrText);
    if (sqlca.Connect(target) != 0 || sqlca.BeginImmediate() != 0 || host::LoadSchema(sqlca) != 0 ||
        host::CopyRows(from, sqlca) != 0 || sqlca.Commit() != 0)
      throw std::runtime_error("the copy to the server failed: " + sqlca.SQLErrText);
    if (sqlca.ExecuteScript("ANALYZE") != 0) throw std::runtime_error("ANALYZE: " + sqlca.SQLErrText);
    // The copy is set-up. The server process that has just written every table reads the same
    // select a third slower than a new one, so the engine reads on a new connection, as a
    // program that starts does and as the raw side does.
    sqlca.Disconnect();
    if (sqlca.Connect(target) != 0) throw std::runtime_error("reconnecting after the copy: " + sqlca.SQLErrText);
  }
  Raw raw(target);
  const std::string big = BigBill(ctx.sizes);
  const long bills = ctx.sizes.bills, lines = ctx.sizes.lines;

  const std::string list = rt::DataView::Create("d_outstock_list")->def().select;
  AddPaired(
      ctx, "list retrieve, " + N(bills) + " bills",
      [&] {
        BothClocks t;
        const size_t n = raw.Read(list, {});
        const auto ms = t.Ms();
        if (static_cast<long>(n) != bills) ctx.Fault("raw list read " + N(static_cast<long>(n)) + " rows");
        return ms;
      },
      [&] {
        auto v = View("d_outstock_list");
        BothClocks t;
        const long n = v->Retrieve();
        v->RowCount();  // every row read, as the raw side reads them
        const auto ms = t.Ms();
        if (n != bills) ctx.Fault("list retrieve gave " + N(n) + " rows");
        return ms;
      });

  const std::string detail = rt::DataView::Create("d_outstock_detail")->def().select;
  AddPaired(
      ctx, "detail retrieve, " + N(lines) + " lines",
      [&] {
        BothClocks t;
        raw.Read(detail, {rt::Value::FromString(big)});
        return t.Ms();
      },
      [&] {
        auto v = View("d_outstock_detail");
        BothClocks t;
        const long n = v->Retrieve({rt::Value::FromString(big)});
        const auto ms = t.Ms();
        if (n != lines) ctx.Fault("detail retrieve gave " + N(n) + " rows");
        return ms;
      });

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
  AddPaired(
      ctx, "Update + COMMIT, " + N(lines) + " lines",
      [&] {
        auto v = changed_lines("raw");
        rt::UpdatePlan plan = rt::UpdatePlan::Build(v->def(), v->row_set());
        BothClocks t;
        raw.RunPlan(plan);
        return t.Ms();
      },
      [&] {
        auto v = changed_lines("engine");
        BothClocks t;
        const int rc = v->Update();
        const int commit = sqlca.Commit();
        const auto ms = t.Ms();
        if (rc != 1 || commit != 0) {
          ctx.Fault("detail update failed: " + sqlca.SQLErrText);
          sqlca.Rollback();
        }
        return ms;
      });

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
  AddPaired(
      ctx, "save of a new " + N(lines) + "-line notice",
      [&] {
        auto v = new_notice("RAWNEW" + N(++run_no));
        rt::UpdatePlan plan = rt::UpdatePlan::Build(v->def(), v->row_set());
        BothClocks t;
        raw.RunPlan(plan);
        return t.Ms();
      },
      [&] {
        auto v = new_notice("ENGNEW" + N(++run_no));
        BothClocks t;
        const int rc = v->Update();
        const int commit = sqlca.Commit();
        const auto ms = t.Ms();
        if (rc != 1 || commit != 0) {
          ctx.Fault("new notice save failed: " + sqlca.SQLErrText);
          sqlca.Rollback();
        }
        return ms;
      });
  sqlca.Disconnect();
}

}  // namespace bench
