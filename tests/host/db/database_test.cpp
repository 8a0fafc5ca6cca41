// tests/host/db/database_test.cpp: the schema and demo data load, hang together and cover the
// workflow; OpenDatabase fills a new database once and never a used one.
//
// The demo checks are queries that list offending rows; each must find none, so a failing case
// names the rule that the data breaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/app/application.hpp"
#include "host/db/database.hpp"
#include "host/settings.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "tests/host/db/temp_dir.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int64_t Count(rt::Transaction& t, const std::string& sql, const std::vector<rt::Value>& params = {}) {
  rt::Value n = rt::Value::Null(rt::Type::Long);
  EXPECT_EQ(t.SelectInto(sql, params, {&n}), 0) << sql << "\n" << t.SQLErrText;
  return n.IsNull() ? -1 : n.AsLong();
}

rt::Value Text(const std::string& s) { return rt::Value::FromString(s); }

class DemoDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db_.Connect(":memory:"), 0) << db_.SQLErrText;
    ASSERT_EQ(host::LoadSchema(db_), 0) << db_.SQLErrText;
    ASSERT_EQ(host::LoadDemoData(db_), 0) << db_.SQLErrText;
    ASSERT_FALSE(db_.InTransaction()) << "each load commits its own transaction";
  }
  rt::Transaction db_;
};

// 1. Loading -----------------------------------------------------------------------------------

TEST_F(DemoDatabase, EveryTableExistsAndHasDemoRows) {
  const std::vector<std::string> tables = {
      "b_outstock", "b_outstock_detail", "b_outstock_container", "b_weight_memo_out",
      "b_weight_memo_detail", "b_outorder", "b_outorder_detail", "b_outorder_container",
      "b_stock_sum", "c_materiel", "c_space", "c_section", "c_warehouse", "c_customer",
      "f_fee", "f_fee_recievable", "f_fee_recieve", "c_unit", "c_materiel_unit",
      "c_employee", "c_user", "c_container_type", "c_setting"};
  for (const std::string& table : tables) {
    EXPECT_EQ(Count(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                    {Text(table)}),
              1)
        << table;
    EXPECT_GT(Count(db_, "SELECT count(*) FROM " + table), 0) << table;
  }
  // No table beyond these (and SQLite's own counter table).
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                       "AND name <> 'sqlite_sequence'"),
            static_cast<int64_t>(tables.size()));
}

TEST_F(DemoDatabase, CharColumnsIgnoreTrailingBlanks) {
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_customer WHERE id = ?", {Text("C001   ")}), 1);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_space s JOIN c_section c "
                       "ON c.id = s.section_id || '  ' WHERE s.id = 'W1A-01'"),
            1);
  // A free memo line is found alike by '' and by ' ', whichever of the two it holds.
  const int64_t by_empty =
      Count(db_, "SELECT count(*) FROM b_weight_memo_detail WHERE outstock_id = ''");
  EXPECT_GT(by_empty, 0);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM b_weight_memo_detail WHERE outstock_id = ' '"),
            by_empty);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_weight_memo_detail WHERE outstock_id = ' ' "
                       "AND length(outstock_id) = 1"),
            0)
      << "the demo keeps one blank-only free line";
}

TEST(DatabaseLoad, SchemaTwiceFailsAndLeavesTheDatabaseAsItWas) {
  rt::Transaction db;
  ASSERT_EQ(db.Connect(":memory:"), 0);
  ASSERT_EQ(host::LoadSchema(db), 0) << db.SQLErrText;
  ASSERT_EQ(host::LoadDemoData(db), 0) << db.SQLErrText;
  EXPECT_EQ(host::LoadSchema(db), -1);
  EXPECT_NE(db.SQLErrText.find("schema"), std::string::npos) << db.SQLErrText;
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Count(db, "SELECT count(*) FROM c_customer"), 3);
}

TEST(DatabaseLoad, DemoDataThatFailsHalfwayLeavesNothingBehind) {
  rt::Transaction db;
  ASSERT_EQ(db.Connect(":memory:"), 0);
  ASSERT_EQ(host::LoadSchema(db), 0) << db.SQLErrText;
  // The demo's users come after its clients; a user already there stops it at that point.
  ASSERT_EQ(db.Execute("INSERT INTO c_user (id, name) VALUES ('boss', 'x')", {}), 0);
  ASSERT_EQ(db.Commit(), 0);
  EXPECT_EQ(host::LoadDemoData(db), -1);
  EXPECT_NE(db.SQLErrText.find("demo data"), std::string::npos) << db.SQLErrText;
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Count(db, "SELECT count(*) FROM c_customer"), 0);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM c_user"), 1);
}

TEST(DatabaseLoad, NotConnectedIsAnError) {
  rt::Transaction db;
  EXPECT_EQ(host::LoadSchema(db), -1);
  EXPECT_FALSE(db.SQLErrText.empty());
}

// 2. Consistency: each query lists rows that break a rule ----------------------------------------

struct Rule {
  const char* name;
  const char* offending_rows;
};
void PrintTo(const Rule& rule, std::ostream* os) { *os << rule.name; }

// The factor a line's unit gives, by the material's fee unit: weight for "001", else volume.
#define FACTOR_OF(m, u, fee_unit)                                                           \
  "(SELECT CASE " fee_unit " WHEN '001' THEN f.weight ELSE f.volume END FROM c_materiel_unit f " \
  "WHERE f.materiel_code = " m " AND f.unit_id = " u ")"

const Rule kRules[] = {
    {"order line without material",
     "SELECT * FROM b_outorder_detail d WHERE NOT EXISTS "
     "(SELECT 1 FROM c_materiel m WHERE m.materiel_code = d.materiel_code)"},
    {"order line without order head",
     "SELECT * FROM b_outorder_detail d WHERE NOT EXISTS "
     "(SELECT 1 FROM b_outorder o WHERE o.billid = d.billid)"},
    {"order or material of an unknown client",
     "SELECT customer FROM b_outorder UNION ALL SELECT customer FROM c_materiel "
     "EXCEPT SELECT id FROM c_customer"},
    {"order line of a material another client owns",
     "SELECT * FROM b_outorder_detail d JOIN b_outorder o ON o.billid = d.billid "
     "JOIN c_materiel m ON m.materiel_code = d.materiel_code WHERE m.customer <> o.customer"},
    {"stock row without space",
     "SELECT * FROM b_stock_sum s WHERE NOT EXISTS (SELECT 1 FROM c_space c WHERE c.id = s.space_id)"},
    {"stock row without material",
     "SELECT * FROM b_stock_sum s WHERE NOT EXISTS "
     "(SELECT 1 FROM c_materiel m WHERE m.materiel_code = s.materiel_code)"},
    {"space without section, or section without warehouse",
     "SELECT s.id FROM c_space s LEFT JOIN c_section c ON c.id = s.section_id "
     "LEFT JOIN c_warehouse w ON w.id = c.warehouse WHERE w.id IS NULL"},
    {"material/unit pair without conversion factor",
     "SELECT materiel_code, unit_id FROM b_outorder_detail "
     "UNION SELECT materiel_code, unit_id FROM b_outstock_detail "
     "UNION SELECT materiel_code, unit_id FROM b_stock_sum "
     "EXCEPT SELECT materiel_code, unit_id FROM c_materiel_unit"},
    {"order line weight or volume is not amount times factor",
     "SELECT * FROM b_outorder_detail d JOIN c_materiel_unit f "
     "ON f.materiel_code = d.materiel_code AND f.unit_id = d.unit_id "
     "WHERE abs(d.weight - d.amount * f.weight) > 1e-6 OR abs(d.volume - d.amount * f.volume) > 1e-6"},
    {"stock weight-or-volume is not amount times factor",
     "SELECT * FROM b_stock_sum s JOIN c_materiel m ON m.materiel_code = s.materiel_code "
     "WHERE abs(s.stock_weight - s.stock_num * " FACTOR_OF("s.materiel_code", "s.unit_id",
                                                          "m.fee_unit") ") > 1e-6"},
    {"bill without order, or of another client than its order",
     "SELECT * FROM b_outstock b LEFT JOIN b_outorder o ON o.billid = b.order_id "
     "WHERE o.billid IS NULL OR o.customer <> b.customer"},
    // A notice's lines are still waiting for their spaces: preparation gives them.
    {"line of a bill past its notice whose stock row is missing",
     "SELECT * FROM b_outstock_detail d JOIN b_outstock b ON b.billid = d.outstock_id "
     "WHERE b.status <> '1' AND NOT EXISTS (SELECT 1 FROM b_stock_sum s "
     "WHERE s.space_id = d.space_id AND s.materiel_code = d.materiel_code "
     "AND s.batchno = d.batch_no AND s.spec = d.spec AND s.unit_id = d.unit_id)"},
    {"lock that is not the planned quantity of the bills in status 2, 3, 4",
     "SELECT * FROM b_stock_sum s JOIN c_materiel m ON m.materiel_code = s.materiel_code "
     "WHERE abs(s.lock_num - (SELECT COALESCE(SUM(d.amount_plan), 0) FROM b_outstock_detail d "
     "  JOIN b_outstock b ON b.billid = d.outstock_id WHERE b.status IN ('2', '3', '4') "
     "  AND d.space_id = s.space_id AND d.materiel_code = s.materiel_code "
     "  AND d.batch_no = s.batchno AND d.spec = s.spec AND d.unit_id = s.unit_id)) > 1e-6 "
     "OR abs(s.lock_weight - (SELECT COALESCE(SUM(CASE m.fee_unit WHEN '001' THEN d.weight_plan "
     "  ELSE d.volume_plan END), 0) FROM b_outstock_detail d "
     "  JOIN b_outstock b ON b.billid = d.outstock_id WHERE b.status IN ('2', '3', '4') "
     "  AND d.space_id = s.space_id AND d.materiel_code = s.materiel_code "
     "  AND d.batch_no = s.batchno AND d.spec = s.spec AND d.unit_id = s.unit_id)) > 1e-6"},
    {"more locked than on hand",
     "SELECT * FROM b_stock_sum WHERE lock_num > stock_num OR lock_weight > stock_weight"},
    {"line of a picked or completed bill without its actual quantities",
     "SELECT * FROM b_outstock_detail d JOIN b_outstock b ON b.billid = d.outstock_id "
     "WHERE b.status IN ('3', '4', '9') AND (d.amount_fact IS NULL "
     "OR d.weight_fact IS NULL OR d.volume_fact IS NULL)"},
    {"bill container row or memo of an unknown bill",
     "SELECT billid FROM b_outstock_container UNION ALL SELECT outstock_id FROM b_weight_memo_out "
     "EXCEPT SELECT billid FROM b_outstock"},
    {"attached memo line whose memo does not exist",
     "SELECT * FROM b_weight_memo_detail d WHERE d.outstock_id <> '' AND NOT EXISTS "
     "(SELECT 1 FROM b_weight_memo_out m WHERE m.outstock_id = d.outstock_id "
     "AND m.memo_id = d.memo_out)"},
    {"memo line without a stock batch of its material",
     "SELECT * FROM b_weight_memo_detail d WHERE NOT EXISTS (SELECT 1 FROM b_stock_sum s "
     "WHERE s.materiel_code = d.materiel_code AND s.batchno = d.batch_no)"},
    {"receivable of an unknown fee or bill, or receipt of an unknown receivable",
     "SELECT r.detail_id FROM f_fee_recievable r LEFT JOIN f_fee f ON f.billid = r.billid "
     "LEFT JOIN b_outstock b ON b.billid = r.relate_billid WHERE f.billid IS NULL OR b.billid IS NULL "
     "UNION ALL SELECT recievable_id FROM f_fee_recieve EXCEPT SELECT detail_id FROM f_fee_recievable"},
    {"overlapping spaces on a section's floor plan",
     "SELECT * FROM c_space a JOIN c_space b ON a.section_id = b.section_id AND a.id < b.id "
     "WHERE a.xpos < b.xpos + b.length AND b.xpos < a.xpos + a.length "
     "AND a.ypos < b.ypos + b.width AND b.ypos < a.ypos + a.width"},
};

class DemoConsistency : public DemoDatabase, public ::testing::WithParamInterface<Rule> {};

TEST_P(DemoConsistency, NoRowBreaksTheRule) {
  EXPECT_EQ(Count(db_, std::string("SELECT count(*) FROM (") + GetParam().offending_rows + ")"), 0)
      << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Rules, DemoConsistency, ::testing::ValuesIn(kRules));

// 3. Coverage of the workflow ------------------------------------------------------------------

TEST_F(DemoDatabase, MasterDataCoversEveryCase) {
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_customer"), 3);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_customer WHERE if_check = '0'"), 1);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_warehouse"), 2);
  const int64_t spaces = Count(db_, "SELECT count(*) FROM c_space");
  EXPECT_GE(spaces, 35);
  EXPECT_LE(spaces, 45);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_space WHERE xpos IS NULL OR ypos IS NULL "
                       "OR length IS NULL OR width IS NULL OR if_lock IS NULL"),
            0);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_section c WHERE "
                       "(SELECT count(*) FROM c_space s WHERE s.section_id = c.id) < 4"),
            0)
      << "every section has a grid of spaces";
  EXPECT_EQ(Count(db_, "SELECT count(DISTINCT warehouse) FROM c_section"), 2);
  EXPECT_GE(Count(db_, "SELECT count(*) FROM c_materiel"), 10);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM c_materiel WHERE fee_unit = '001'"), 0);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM c_materiel WHERE fee_unit = '002'"), 0);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_user WHERE id IN ('admin', 'clerk1', 'boss')"), 3);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM c_employee"), 0);
}

TEST_F(DemoDatabase, StockHasSeveralBatchesAndOwnSharedAndForeignSections) {
  EXPECT_GT(Count(db_, "SELECT count(*) FROM (SELECT materiel_code FROM b_stock_sum "
                       "GROUP BY materiel_code HAVING count(DISTINCT batchno) > 1)"),
            0);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM (SELECT materiel_code FROM b_stock_sum "
                       "GROUP BY materiel_code HAVING count(DISTINCT spec) > 1)"),
            0);
  const std::string stock_by_section =
      "SELECT count(*) FROM b_stock_sum s JOIN c_space p ON p.id = s.space_id "
      "JOIN c_section c ON c.id = p.section_id JOIN c_materiel m ON m.materiel_code = s.materiel_code ";
  EXPECT_GT(Count(db_, stock_by_section + "WHERE c.customer = m.customer"), 0);
  EXPECT_GT(Count(db_, stock_by_section + "WHERE c.customer IS NULL"), 0);
  EXPECT_GT(Count(db_, stock_by_section + "WHERE c.customer <> m.customer"), 0);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM (SELECT space_id FROM b_stock_sum "
                       "GROUP BY space_id HAVING count(*) > 1)"),
            0)
      << "a space holding several stock rows";
}

TEST_F(DemoDatabase, OrdersAreValidOrPastValidityRelativeToToday) {
  // The six orders of the notice walk; each later window's block adds orders of its own.
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM b_outorder WHERE billid BETWEEN 'OR0001' AND 'OR0006'"), 6);
  const std::string expired =
      "date(order_time, '+' || valid_period || ' days') < date('now', 'localtime')";
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outorder WHERE " + expired), 0);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outorder WHERE NOT (" + expired + ")"), 0);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM b_outorder o WHERE NOT EXISTS "
                       "(SELECT 1 FROM b_outorder_detail d WHERE d.billid = o.billid)"),
            0);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outorder o WHERE "
                       "(SELECT count(*) FROM b_outorder_container c WHERE c.billid = o.billid) > 1"),
            0);
  // Orders to start notices from: no bill yet, still valid, with free memo lines for their batches.
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outorder o WHERE NOT (" + expired + ") AND NOT EXISTS "
                       "(SELECT 1 FROM b_outstock b WHERE b.order_id = o.billid)"),
            0);
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outorder_detail d WHERE EXISTS "
                       "(SELECT 1 FROM b_weight_memo_detail w WHERE w.outstock_id = '' "
                       "AND w.materiel_code = d.materiel_code AND w.batch_no = d.batch_no)"),
            0);
}

TEST_F(DemoDatabase, BillsInLaterStatusesAreNumberedOnEarlierDays) {
  for (const char* status : {"2", "3", "9"}) {
    EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outstock WHERE status = ?", {Text(status)}), 0)
        << status;
  }
  // "OS" + yymmdd of a day before today + a four-digit counter: today's first bill is 0001.
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM b_outstock WHERE length(billid) <> 12 "
                       "OR substr(billid, 1, 2) <> 'OS' OR substr(billid, 9) NOT GLOB '[0-9][0-9][0-9][0-9]' "
                       "OR substr(billid, 3, 6) >= substr(strftime('%Y%m%d', 'now', 'localtime'), 3)"),
            0);
}

TEST_F(DemoDatabase, APaidAtOnceBillHasItsReceipt) {
  // The completion's receipt count: f_fee, its receivables and their receipts, by bill.
  EXPECT_GT(Count(db_, "SELECT count(*) FROM b_outstock b WHERE b.if_pay_now = '1' AND "
                       "b.status IN ('3', '4') AND (SELECT count(*) FROM f_fee "
                       "JOIN f_fee_recievable ON f_fee.billid = f_fee_recievable.billid "
                       "JOIN f_fee_recieve ON f_fee_recievable.detail_id = f_fee_recieve.recievable_id "
                       "WHERE f_fee_recievable.relate_billid = b.billid) > 0"),
            0);
}

TEST_F(DemoDatabase, DemoSettingsNameADemoUserAsReverser) {
  host::StartOptions start;
  start.default_database = "default.db";
  const host::Settings s = host::LoadSettings(
      std::string(WMS_SOURCE_DIR) + "/host/demo-settings.toml", 0, nullptr, start);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.database, "default.db") << "the demo names no database: the per-user default holds";
  EXPECT_EQ(s.reverse_user_id, "boss");
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_user WHERE id IN (?, ?)",
                  {Text(s.user_id), Text(s.reverse_user_id)}),
            2);
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_setting WHERE reverse_user_id = ?",
                  {Text(s.reverse_user_id)}),
            1)
      << "the demo database entitles the user the demo settings name, so the two agree";
  EXPECT_EQ(Count(db_, "SELECT count(*) FROM c_user WHERE pass_hash IS NULL"), 0)
      << "every demo user can log in with the README's demo password";
}

// 4. OpenDatabase ------------------------------------------------------------------------------

TEST(OpenDatabase, NewFileIsFilledOnceAndKeptAfterwards) {
  TempDir dir;
  const std::string path = dir.File("new.db");
  {
    rt::Transaction db;
    ASSERT_EQ(host::OpenDatabase(db, path), 0) << db.SQLErrText;
    EXPECT_EQ(Count(db, "SELECT count(*) FROM c_customer"), 3);
    ASSERT_EQ(db.Execute("DELETE FROM c_customer WHERE id = 'C003'", {}), 0) << db.SQLErrText;
    ASSERT_EQ(db.Commit(), 0);
  }
  rt::Transaction db;
  ASSERT_EQ(host::OpenDatabase(db, path), 0) << db.SQLErrText;
  EXPECT_EQ(Count(db, "SELECT count(*) FROM c_customer"), 2) << "an existing database is not reloaded";
}

TEST(OpenDatabase, MemoryAndEmptyFileAreFilled) {
  TempDir dir;
  for (const std::string& path : {std::string(":memory:"), dir.Write("empty.db", "")}) {
    rt::Transaction db;
    ASSERT_EQ(host::OpenDatabase(db, path), 0) << path << ": " << db.SQLErrText;
    EXPECT_TRUE(db.IsConnected());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_GE(Count(db, "SELECT count(*) FROM b_outorder"), 6) << path;
  }
}

TEST(OpenDatabase, FailuresAnswerMinusOneWithTheReasonAndLeaveFilesAlone) {
  TempDir dir;
  const std::string not_a_database = "this is a text file, not a database\n";
  const std::string text_file = dir.Write("notes.db", not_a_database);
  for (const std::string& path : {dir.File("no/such/dir/x.db"), text_file}) {
    rt::Transaction db;
    EXPECT_EQ(host::OpenDatabase(db, path), -1) << path;
    EXPECT_NE(db.SQLErrText.find(path), std::string::npos) << db.SQLErrText;
    EXPECT_FALSE(db.IsConnected()) << path;
  }
  std::ifstream in(text_file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), not_a_database);
}

TEST(OpenDatabase, ADatabaseLackingATableOrColumnIsRefusedNamingThem) {
  TempDir dir;
  const std::string path = dir.File("old.db");
  {
    rt::Transaction db;
    ASSERT_EQ(host::OpenDatabase(db, path), 0) << db.SQLErrText;
    ASSERT_EQ(db.ExecuteScript("DROP TABLE b_outorder_detail; "
                               "ALTER TABLE b_outstock DROP COLUMN manu_request;"),
              0)
        << db.SQLErrText;
  }
  rt::Transaction db;
  EXPECT_EQ(host::OpenDatabase(db, path), -1);
  EXPECT_FALSE(db.IsConnected());
  EXPECT_NE(db.SQLErrText.find("table b_outorder_detail"), std::string::npos) << db.SQLErrText;
  EXPECT_NE(db.SQLErrText.find("column b_outstock.manu_request"), std::string::npos) << db.SQLErrText;
  EXPECT_EQ(db.SQLErrText.find("b_outorder_detail."), std::string::npos)
      << "a missing table is named once, not column by column: " << db.SQLErrText;
}

// Runs `body` in a child process (as an unprivileged user when `unprivileged` and this runs as
// root, so that file modes hold); answers its exit status as waitpid gives it.
template <typename Body>
int InChild(bool unprivileged, Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (unprivileged && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// A database this program may not write starts for looking: opened read-only with its journal
// mode as it is, said so at start, every write refused with a clear reason. Run as an
// unprivileged user, for whom the modes hold.
TEST(OpenDatabase, AWriteProtectedFileOrFolderOpensReadOnlyAndRefusesWrites) {
  const struct {
    const char* name;
    const char* journal;  // the file's journal mode
    mode_t file_mode, folder_mode;
  } cases[] = {
      {"a write-protected WAL file", "WAL", 0444, 0777},
      {"a write-protected rollback-journal file", "DELETE", 0444, 0777},
      {"a rollback-journal file in a write-protected folder", "DELETE", 0666, 0555},
      {"a WAL file in a write-protected folder", "WAL", 0666, 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("ro.db");
    {
      rt::Transaction db;
      ASSERT_EQ(host::OpenDatabase(db, path), 0) << db.SQLErrText;
      ASSERT_EQ(db.ExecuteScript(std::string("PRAGMA journal_mode=") + c.journal), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
    ASSERT_EQ(::chmod(dir.File("").c_str(), c.folder_mode), 0);
    const int status = InChild(true, [&] {
      rt::Transaction db;
      if (host::OpenDatabase(db, path) != 0) {
        std::fprintf(stderr, "%s\n", db.SQLErrText.c_str());
        return 1;
      }
      if (!host::IsReadOnly(db)) return 2;
      rt::Value n = rt::Value::Null(rt::Type::Long);
      if (db.SelectInto("SELECT count(*) FROM c_customer", {}, {&n}) != 0 || n.AsLong() != 3) return 3;
      if (db.Execute("DELETE FROM c_customer", {}) != -1) return 4;
      if (db.SQLErrText != "数据库只读, 不能保存") return 5;
      db.Disconnect();
      // The start warns first (what follows, the login, is not this test's).
      rt::ui::HeadlessFrontend ui;
      ui.on_unexpected = nullptr;
      const std::string option = "--database=" + path;
      const char* argv[] = {"outbound", option.c_str(), "--user=clerk1"};
      host::Application app(ui);
      (void)app.Start("", 3, argv);
      if (ui.boxes().empty() ||
          ui.boxes()[0].text.find("数据库只读, 可以查看, 不能保存") == std::string::npos) {
        return 7;
      }
      return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << WEXITSTATUS(status);
    ASSERT_EQ(::chmod(dir.File("").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    rt::Transaction writable;
    ASSERT_EQ(host::OpenDatabase(writable, path), 0);
    EXPECT_FALSE(host::IsReadOnly(writable));
  }
}

TEST(OpenDatabase, AFileSizeLimitIsAWriteErrorNotAKill) {
  TempDir dir;
  const std::string path = dir.File("full.db");
  const int status = InChild(false, [&] {
    rt::Transaction db;
    if (host::OpenDatabase(db, path) != 0) return 1;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 2;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(st.st_size) + 64 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    // Two megabytes in one commit: the journal passes the limit.
    const std::string big(2 * 1024 * 1024, 'x');
    const bool failed = db.Execute("UPDATE c_customer SET name = ?", {Text(big)}) != 0 || db.Commit() != 0;
    if (!failed || db.SQLErrText.empty()) return 4;
    db.Rollback();
    rt::Value n = rt::Value::Null(rt::Type::Long);
    if (db.SelectInto("SELECT count(*) FROM c_customer WHERE length(name) > 1000", {}, {&n}) != 0) return 5;
    return n.AsLong() == 0 ? 0 : 6;
  });
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << WEXITSTATUS(status);
  rt::Transaction db;
  ASSERT_EQ(host::OpenDatabase(db, path), 0) << db.SQLErrText;
  EXPECT_EQ(Count(db, "SELECT count(*) FROM c_customer"), 3) << "the database is whole after the failed write";
}

}  // namespace
