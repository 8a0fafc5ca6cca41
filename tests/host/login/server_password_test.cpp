// tests/host/login/server_password_test.cpp: a server that asks for a password libpq's own ways
// do not give: the start asks for it, asks again after a refused one with the server's answer,
// stops quietly on a cancel, keeps the password for a reconnect, and never shows it. The server
// is a cluster of this test's own that asks every connection for the password. Server only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/db/database.hpp"
#include "platform/db/transaction.hpp"
#include "tests/host/db/temp_dir.hpp"
#include "tests/support/test_database.hpp"

namespace {

const char kPassword[] = "Sesam-7-offen";

// Runs `command`; answers its standard output, or "" (and fails the test) when it fails.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  if (::pclose(pipe) != 0) {
    ADD_FAILURE() << command << " failed: " << out;
    return "";
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class ServerPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server's programs are there when a server pass runs; the file pass has none to start.
    if (wmstest::ServerTarget().empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    const std::string pwfile = dir_.Write("pw", kPassword);
    conninfo_ = Shell(WMS_SOURCE_DIR "/scripts/test-server.sh start " + dir_.File("server") + " " + pwfile);
    std::filesystem::remove(pwfile);
    ASSERT_FALSE(conninfo_.empty());
    // No password file of the machine's may answer for the clerk.
    conninfo_ += " passfile=" + dir_.File("no-pgpass");
  }
  void TearDown() override {
    if (!conninfo_.empty()) Shell(WMS_SOURCE_DIR "/scripts/test-server.sh stop " + dir_.File("server"));
  }

  // A prompt that answers `answers` in turn (false once they run out: the clerk cancels),
  // recording what each ask was told.
  host::PasswordPrompt Answering(std::vector<std::string> answers) {
    return [this, answers](const std::string& database, const std::string& why, std::string& password) {
      asked_.push_back(why);
      EXPECT_EQ(database, conninfo_);
      if (asked_.size() > answers.size()) return false;
      password = answers[asked_.size() - 1];
      return true;
    };
  }

  TempDir dir_;
  std::string conninfo_;
  std::vector<std::string> asked_;  // the `why` of every ask
};

TEST_F(ServerPassword, IsAskedForUntilTheServerTakesOneAndNeverShown) {
  rt::Transaction db;
  // Without a prompt: refused with libpq's reason.
  EXPECT_EQ(host::OpenDatabase(db, conninfo_), -1);
  EXPECT_TRUE(db.PasswordWanted());
  EXPECT_NE(db.SQLErrText.find("no password supplied"), std::string::npos) << db.SQLErrText;

  // Cancelled at the first ask: nothing to tell, not connected.
  EXPECT_EQ(host::OpenDatabase(db, conninfo_, Answering({})), 1);
  EXPECT_FALSE(db.IsConnected());
  EXPECT_EQ(asked_, std::vector<std::string>{""});

  // A refused password is asked for again with the server's answer; then the tables are made
  // over the connection that the right one opened.
  asked_.clear();
  EXPECT_EQ(host::OpenDatabase(db, conninfo_, Answering({"wrong", kPassword})), -1);
  EXPECT_NE(db.SQLErrText.find("holds no tables"), std::string::npos) << db.SQLErrText;
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0], "");
  EXPECT_NE(asked_[1].find("password authentication failed"), std::string::npos) << asked_[1];
  ASSERT_EQ(db.Connect(conninfo_, kPassword), 0) << db.SQLErrText;
  ASSERT_EQ(host::LoadSchema(db), 0) << db.SQLErrText;

  asked_.clear();
  ASSERT_EQ(host::OpenDatabase(db, conninfo_, Answering({kPassword})), 0) << db.SQLErrText;
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_TRUE(db.OnServer());

  // The connection keeps the password in memory for a reconnect after the server ended it.
  rt::Transaction other;
  ASSERT_EQ(other.Connect(conninfo_, kPassword), 0) << other.SQLErrText;
  rt::Value pid = rt::Value::Null(rt::Type::Long), ended = rt::Value::Null(rt::Type::String);
  ASSERT_EQ(db.SelectInto("SELECT pg_backend_pid()", {}, {&pid}), 0) << db.SQLErrText;
  ASSERT_EQ(other.SelectInto("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid}, {&ended}), 0)
      << other.SQLErrText;
  rt::Value users = rt::Value::Null(rt::Type::Long);
  (void)db.SelectInto("SELECT count(*) FROM c_user", {}, {&users});  // may meet the lost session
  EXPECT_EQ(db.SelectInto("SELECT count(*) FROM c_user", {}, {&users}), 0) << db.SQLErrText;
  EXPECT_EQ(asked_.size(), 1u) << "a reconnect asks nobody";

  for (const std::string& why : asked_) EXPECT_EQ(why.find(kPassword), std::string::npos);
  EXPECT_EQ(db.SQLErrText.find(kPassword), std::string::npos);
}

}  // namespace
