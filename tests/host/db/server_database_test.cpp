// tests/host/db/server_database_test.cpp: the schema and the demo on a server hold what the
// file's hold, the start opens a server database as it opens a file, and a password never goes
// into the database setting nor into a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/db/database.hpp"
#include "platform/db/transaction.hpp"
#include "tests/support/test_database.hpp"

namespace {

using Rows = std::vector<std::string>;

// Every table's rows as text lines, sorted (the two order nulls differently), and its columns.
Rows Content(rt::Transaction& db) {
  std::vector<std::vector<rt::Value>> columns;
  const rt::ColumnType text{rt::Type::String};
  EXPECT_GE(db.Query(db.dialect().tables_and_columns, {}, {text, text}, columns), 0) << db.SQLErrText;
  std::sort(columns.begin(), columns.end(),
            [](const auto& a, const auto& b) { return a[0].AsString() + "." + a[1].AsString() < b[0].AsString() + "." + b[1].AsString(); });
  Rows out;
  for (std::size_t i = 0; i < columns.size();) {
    const std::string table = columns[i][0].AsString();
    std::string list;
    std::vector<rt::ColumnType> types;
    for (; i < columns.size() && columns[i][0].AsString() == table; ++i) {
      list += (types.empty() ? "" : ", ") + columns[i][1].AsString();
      types.push_back(text);
    }
    out.push_back(table + " (" + list + ")");
    std::vector<std::vector<rt::Value>> rows;
    EXPECT_GE(db.Query("SELECT " + list + " FROM " + table, {}, types, rows), 0) << db.SQLErrText;
    Rows lines;
    for (const auto& r : rows) {
      std::string line = table + ":";
      for (const auto& v : r) line += " " + (v.IsNull() ? std::string("null") : v.AsString());
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    out.insert(out.end(), lines.begin(), lines.end());
  }
  return out;
}

class ServerDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (wmstest::ServerTarget().empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    target_ = wmstest::ScratchDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name(), true);
  }
  void TearDown() override {
    db_.Disconnect();
    if (!target_.empty()) wmstest::RemoveDatabase(target_);
  }
  std::string target_;
  rt::Transaction db_;
};

TEST_F(ServerDatabase, SchemaAndDemoHoldWhatTheFileHolds) {
  rt::Transaction file;
  ASSERT_EQ(file.Connect(":memory:"), 0);
  ASSERT_EQ(host::LoadSchema(file), 0) << file.SQLErrText;
  ASSERT_EQ(host::LoadDemoData(file), 0) << file.SQLErrText;
  ASSERT_EQ(db_.Connect(target_), 0) << db_.SQLErrText;
  ASSERT_EQ(host::LoadSchema(db_), 0) << db_.SQLErrText;
  ASSERT_EQ(host::LoadDemoData(db_), 0) << db_.SQLErrText;
  Rows on_file = Content(file), on_server = Content(db_);
  // SQLite's own counter table is no table of the program's.
  on_file.erase(std::remove_if(on_file.begin(), on_file.end(),
                               [](const std::string& r) { return r.rfind("sqlite_sequence", 0) == 0; }),
                on_file.end());
  EXPECT_EQ(on_server, on_file);

  // Exact decimals, timestamps and blank-insensitive text on the server's side.
  std::vector<std::vector<rt::Value>> types;
  const rt::ColumnType text{rt::Type::String};
  ASSERT_EQ(db_.Query("SELECT column_name, data_type || COALESCE('(' || numeric_scale || ')', '') "
                      "FROM information_schema.columns WHERE table_schema = current_schema() "
                      "AND table_name = 'b_outstock_detail' AND column_name IN ('outstock_id', 'detail_id', 'amount_plan') "
                      "ORDER BY column_name",
                      {}, {text, text}, types),
            0)
      << db_.SQLErrText;
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0][1].AsString(), "numeric(4)");
  EXPECT_EQ(types[1][1].AsString(), "bigint(0)");
  EXPECT_EQ(types[2][1].AsString(), "character");
  // A new line after the demo's gets the next identity, not one the demo used.
  ASSERT_EQ(db_.Execute("INSERT INTO b_outstock_detail (outstock_id) VALUES ('X')", {}), 0) << db_.SQLErrText;
  rt::Value highest = rt::Value::Null(rt::Type::Long);
  ASSERT_EQ(db_.SelectInto("SELECT max(detail_id) FROM b_outstock_detail", {}, {&highest}), 0);
  EXPECT_EQ(db_.LastInsertId(), highest.AsLong());
  EXPECT_EQ(db_.Rollback(), 0);
}

TEST_F(ServerDatabase, TheStartChecksTheServersTablesAndMakesNone) {
  EXPECT_EQ(host::OpenDatabase(db_, target_), -1);
  EXPECT_NE(db_.SQLErrText.find("create-database"), std::string::npos) << db_.SQLErrText;
  ASSERT_EQ(db_.Connect(target_), 0);
  ASSERT_EQ(host::LoadSchema(db_), 0) << db_.SQLErrText;
  ASSERT_EQ(db_.ExecuteScript("ALTER TABLE b_outstock DROP COLUMN memo"), 0) << db_.SQLErrText;
  EXPECT_EQ(host::OpenDatabase(db_, target_), -1);
  EXPECT_NE(db_.SQLErrText.find("column b_outstock.memo"), std::string::npos) << db_.SQLErrText;
  ASSERT_EQ(db_.Connect(target_), 0);
  ASSERT_EQ(db_.ExecuteScript("ALTER TABLE b_outstock ADD COLUMN memo bpchar"), 0) << db_.SQLErrText;
  EXPECT_EQ(host::OpenDatabase(db_, target_), 0) << db_.SQLErrText;
  EXPECT_TRUE(db_.OnServer());
}

TEST(DatabasePassword, IsRefusedAndNeverShown) {
  const struct {
    const char* database;
    bool holds;
    const char* shown;
  } cases[] = {
      {"/srv/wms/outbound.db", false, "/srv/wms/outbound.db"},
      {"postgresql://clerk1@dbhost/wms?sslmode=require", false, "postgresql://clerk1@dbhost/wms?sslmode=require"},
      {"postgresql://clerk1:s3cret@dbhost/wms", true, "postgresql://clerk1:***@dbhost/wms"},
      {"postgresql://clerk1@dbhost/wms?password=s3cret&sslmode=require", true,
       "postgresql://clerk1@dbhost/wms?password=***&sslmode=require"},
      {"host=dbhost dbname=wms user=clerk1 password='s3 cret'", true, "host=dbhost dbname=wms user=clerk1 password=***"},
      {"host=dbhost dbname=wms passfile=/home/c/.pgpass", false, "host=dbhost dbname=wms passfile=/home/c/.pgpass"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::HoldsPassword(c.database), c.holds) << c.database;
    EXPECT_EQ(host::DatabaseForMessages(c.database), c.shown);
    if (!c.holds) continue;
    rt::Transaction db;
    EXPECT_EQ(host::OpenDatabase(db, c.database), -1);
    EXPECT_EQ(db.SQLErrText.find("s3"), std::string::npos) << db.SQLErrText;
    EXPECT_NE(db.SQLErrText.find(".pgpass"), std::string::npos) << db.SQLErrText;
    EXPECT_FALSE(db.IsConnected());
  }
}

}  // namespace
