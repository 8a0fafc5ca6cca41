// tests/host/login/server_login_test.cpp: on a server the server says who the clerk is: a role
// with a c_user row starts as that user whatever --user= says, a role without one is refused, and
// the server itself refuses a clerk's role what only the entitled role may do to a completed
// bill, from a plain libpq connection that no program code stands in; the file's --set-password
// sets nothing there. Server only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/app/application.hpp"
#include "host/db/database.hpp"
#include "host/functions/globals.hpp"
#include "host/login/set_password_command.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "tests/support/test_database.hpp"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A schema of the test's own with the program's tables, the clerks' rights as create-roles.sh
// gives them, and login roles made for the test. Roles belong to the whole cluster, where other
// tests run at the same time: each name is the test's own, and each role goes at teardown.
class ServerLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.on_unexpected = nullptr;  // the boxes are asserted on
    if (wmstest::ServerTarget().empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    target_ = wmstest::ScratchDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name(), true);
    ASSERT_EQ(admin_.Connect(target_), 0) << admin_.SQLErrText;
    ASSERT_EQ(host::LoadSchema(admin_), 0) << admin_.SQLErrText;
    ASSERT_EQ(admin_.ExecuteScript(FileText(WMS_SOURCE_DIR "/host/db/server_roles.sql")), 0) << admin_.SQLErrText;
  }
  void TearDown() override {
    app_.reset();
    sqlca.Disconnect();
    admin_.Disconnect();
    if (target_.empty()) return;
    wmstest::RemoveDatabase(target_);  // first: the rights on its tables go with them
    rt::Transaction cluster;
    ASSERT_EQ(cluster.Connect(wmstest::ServerTarget()), 0) << cluster.SQLErrText;
    for (const std::string& role : roles_) {
      EXPECT_EQ(cluster.ExecuteScript("DROP ROLE IF EXISTS " + role), 0) << cluster.SQLErrText;
    }
  }

  // A login role that is a clerk's (a member of wms_clerk); `user` true: with its c_user row.
  std::string Role(const std::string& what, bool user) {
    static std::atomic<int> counter{0};
    const std::string role = "wt_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" + what;
    EXPECT_EQ(admin_.ExecuteScript("CREATE ROLE " + role + " LOGIN IN ROLE wms_clerk"), 0) << admin_.SQLErrText;
    roles_.push_back(role);
    if (user) Sql("INSERT INTO c_user (id, name) VALUES ('" + role + "', '" + what + "')");
    return role;
  }
  // The test's database, connected to as `role`.
  std::string As(const std::string& role) const {
    return target_ + (target_.find("://") != std::string::npos ? "&user=" : " user=") + role;
  }
  void Sql(const std::string& sql) {
    ASSERT_EQ(admin_.ExecuteScript(sql), 0) << sql << ": " << admin_.SQLErrText;
  }
  std::string Status(const std::string& billid) {
    rt::Value status = rt::Value::Null(rt::Type::String);
    EXPECT_EQ(admin_.SelectInto("SELECT status FROM b_outstock WHERE billid = ?",
                                {rt::Value::FromString(billid)}, {&status}),
              0)
        << admin_.SQLErrText;
    return status.IsNull() ? "gone" : status.AsString();
  }

  // Starts the program on the test's database as `role`, with `args` besides; answers Start's
  // result. Nobody may be asked to log in: the server's authentication was the login.
  int StartAs(const std::string& role, std::vector<std::string> args) {
    args.insert(args.begin(), {"outbound", "--database=" + As(role)});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    app_.reset();  // the one started before ends first (a program ends before the next starts)
    app_.emplace(ui_);
    app_->SetLogin([](host::Credentials&) {
      ADD_FAILURE() << "the login was asked for on a server";
      return false;
    });
    ::testing::internal::CaptureStderr();
    const int rc = app_->Start("", static_cast<int>(argv.size()), argv.data());
    stderr_ = ::testing::internal::GetCapturedStderr();
    return rc;
  }

  std::string target_;
  rt::Transaction admin_;  // the test run's own role: the tables' owner
  std::vector<std::string> roles_;
  rt::ui::HeadlessFrontend ui_;
  std::optional<host::Application> app_;
  std::string stderr_;
};

TEST_F(ServerLogin, ARoleStartsAsItsUserWhateverUserSays) {
  const std::string clerk = Role("clerk", true);
  Role("boss", true);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--user=boss"}, std::vector<std::string>{}}) {
    gs_user_id.clear();
    ASSERT_EQ(StartAs(clerk, args), 0) << stderr_ << (ui_.boxes().empty() ? "" : ui_.boxes()[0].text);
    EXPECT_TRUE(sqlca.OnServer());
    EXPECT_EQ(gs_user_id, clerk) << "the connection's role, not the user the start was given";
    EXPECT_TRUE(ui_.boxes().empty());
  }
}

TEST_F(ServerLogin, ARoleWithoutAUserIsRefused) {
  const std::string stranger = Role("stranger", false);
  Role("boss", true);
  gs_user_id = "left over";
  EXPECT_EQ(StartAs(stranger, {"--user=boss"}), -1);
  EXPECT_FALSE(sqlca.IsConnected());
  EXPECT_EQ(gs_user_id, "");
  ASSERT_EQ(ui_.boxes().size(), 1u);
  const std::string& text = ui_.boxes()[0].text;
  EXPECT_NE(text.find("数据库角色 " + stranger + " 不是本程序的用户"), std::string::npos) << text;
  EXPECT_NE(stderr_.find(stranger), std::string::npos) << "on standard error too: " << stderr_;
}

// The file's --set-password has nothing to set on a server: its clerks' passwords are the roles'.
TEST_F(ServerLogin, SetPasswordSendsTheAdministratorToTheServersOwn) {
  Sql("INSERT INTO c_user (id, name) VALUES ('clerk1', 'x')");
  host::Settings settings;
  settings.database = target_;
  settings.set_password_user = "clerk1";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const int in = ::open("/dev/null", O_RDONLY);
  EXPECT_EQ(host::RunSetPassword(settings, in, out[1]), 1);
  ::close(in);
  ::close(out[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  EXPECT_NE(said.find("\\password clerk1"), std::string::npos) << said;
  rt::Value hash = rt::Value::FromString("?");
  ASSERT_EQ(admin_.SelectInto("SELECT pass_hash FROM c_user WHERE id = 'clerk1'", {}, {&hash}), 0);
  EXPECT_TRUE(hash.IsNull());
}

// One statement on a plain libpq connection of `role`: "" when it passed, else its SQLSTATE.
std::string RunAs(const std::string& target, const std::string& sql) {
  PGconn* conn = PQconnectdb(target.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string why = PQerrorMessage(conn);
    PQfinish(conn);
    return "no connection: " + why;
  }
  PGresult* res = PQexec(conn, sql.c_str());
  const ExecStatusType status = PQresultStatus(res);
  const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
  const std::string answer =
      status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : state != nullptr ? state : "?";
  PQclear(res);
  PQfinish(conn);
  return answer;
}

TEST_F(ServerLogin, OnlyTheEntitledRoleTakesABillOutOfCompletedEvenFromPlainSql) {
  const std::string clerk = Role("clerk", true), boss = Role("boss", true);
  Sql("UPDATE c_setting SET reverse_user_id = '" + boss + "' WHERE id = 1");
  Sql("INSERT INTO b_outstock (billid, status) VALUES ('OS1', '9'), ('OS2', '4')");
  const std::string refused = "42501";  // insufficient_privilege
  const struct {
    const char* name;
    bool entitled;  // run as the entitled role, else as the clerk's
    std::string sql;
    std::string answer;  // "" passed, else the SQLSTATE
    const char* status_after;  // OS1's
  } cases[] = {
      {"the reversal", false, "UPDATE b_outstock SET status = '4' WHERE billid = 'OS1'", refused, "9"},
      {"a void, then on", false, "UPDATE b_outstock SET status = '0' WHERE billid = 'OS1'", refused, "9"},
      {"a delete, to insert anew", false, "DELETE FROM b_outstock WHERE billid = 'OS1'", refused, "9"},
      {"its own entitled user", false,
       "UPDATE c_setting SET reverse_user_id = '" + clerk + "'", refused, "9"},
      // A table of its own by that name comes first on an unqualified path: not the guard's.
      {"a temporary c_setting naming itself", false,
       "CREATE TEMP TABLE c_setting (id integer, reverse_user_id text); "
       "INSERT INTO c_setting VALUES (1, '" + clerk + "'); "
       "UPDATE b_outstock SET status = '4' WHERE billid = 'OS1'",
       refused, "9"},
      {"another column of the completed bill", false,
       "UPDATE b_outstock SET memo = 'checked' WHERE billid = 'OS1'", "", "9"},
      {"completing a bill", false, "UPDATE b_outstock SET status = '9' WHERE billid = 'OS2'", "", "9"},
      {"the reversal by the entitled role", true,
       "UPDATE b_outstock SET status = '4' WHERE billid = 'OS1'", "", "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunAs(As(c.entitled ? boss : clerk), c.sql), c.answer);
    EXPECT_EQ(Status("OS1"), c.status_after);
  }
  EXPECT_EQ(Status("OS2"), "9");
}

}  // namespace
