// tests/host/login/set_password_test.cpp: the administrator's --set-password on a terminal and
// from a pipe, and a database file made before logins existed: it opens, its users have no
// password until one is set, and its entitled user comes from the settings once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/app/application.hpp"
#include "host/db/database.hpp"
#include "host/functions/globals.hpp"
#include "host/login/login.hpp"
#include "host/login/set_password_command.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "tests/host/db/temp_dir.hpp"

namespace {

// The command is run against a pseudo-terminal and against pipes, and its outcome is judged by
// logging in over a separate connection, not by reading the stored hash. In those tests the
// database path starts out unused, and clerk1's demo password is what a refused command must leave
// working. The last test takes a file without the login column and settings table through a
// refused start, the command, and a start that succeeds.
host::Settings SettingsFor(const std::string& database, const std::string& user) {
  host::Settings s;
  s.database = database;
  s.set_password_user = user;
  return s;
}

// Reads what is there from `fd` until `until` has come (or 5 s passed); answers all of it.
std::string ReadUntil(int fd, const std::string& until, std::string& so_far) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Text kept from earlier calls counts too, so a prompt that arrived together with the previous
  // one is found without reading. Wait for text not seen before, or the call returns at once.
  while (so_far.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits 50 ms at most, so the deadline is looked at again even when nothing arrives.
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A pipe whose writers have closed reads as 0 here; without the break the loop would spin
    // until the deadline.
    if (n <= 0) break;
    so_far.append(buffer, static_cast<std::size_t>(n));
  }
  return so_far;
}

bool LogsIn(const std::string& database, const std::string& user, const std::string& password) {
  rt::Transaction db;
  // A file that does not open also counts as no login, so a check for a refused password means
  // more beside a login that succeeds on the same file.
  if (host::OpenDatabase(db, database) != 0) return false;
  std::string id = user;
  return host::CheckLogin(db, id, password) == host::LoginCheck::kOk;
}

TEST(SetPasswordCommand, OnATerminalNothingTypedIsShown) {
  TempDir dir;
  const std::string database = dir.File("w.db");
  // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);

  int rc = -1;
  // The command blocks until somebody types, so it runs on its own thread while this one plays the
  // administrator. rc is read only after the join.
  std::thread admin([&] { rc = host::RunSetPassword(SettingsFor(database, "clerk1"), terminal, terminal); });
  std::string screen;
  // Typing waits for the prompt: characters that arrive while the terminal still echoes would land
  // on the screen and fail the check below.
  ReadUntil(master, "的新密码: ", screen);
  ASSERT_EQ(::write(master, "Tiger-7\n", 8), 8);
  ReadUntil(master, "再输入一次: ", screen);
  ASSERT_EQ(::write(master, "Tiger-7\n", 8), 8);
  ReadUntil(master, "的密码已设置。", screen);
  admin.join();

  EXPECT_EQ(rc, 0) << screen;
  EXPECT_NE(screen.find("用户clerk1的新密码: "), std::string::npos) << screen;
  // The master side receives the command's output and the terminal's echo alike, so an echoed
  // password would be in this text.
  EXPECT_EQ(screen.find("Tiger"), std::string::npos) << "the password was echoed: " << screen;
  termios after{};
  ASSERT_EQ(::tcgetattr(terminal, &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u) << "the terminal shows what is typed again";
  ::close(terminal);
  ::close(master);
  EXPECT_TRUE(LogsIn(database, "clerk1", "Tiger-7"));
  EXPECT_FALSE(LogsIn(database, "clerk1", "clerk1-demo")) << "the old password is gone";
}

TEST(SetPasswordCommand, RefusesAndChangesNothing) {
  struct Case {
    const char* name;
    const char* user;
    const char* typed;  // what the pipe holds
    const char* told;
  } cases[] = {
      {"two different passwords", "clerk1", "one\ntwo\n", "两次输入的密码不一致, 密码未设置。"},
      {"an empty password", "clerk1", "\n\n", "密码不能为空, 密码未设置。"},
      {"the input ends", "clerk1", "one\n", "没有读到密码, 密码未设置。"},
      {"no such user", "ghost", "one\none\n", "没有用户ghost, 密码未设置。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string database = dir.File("w.db");
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const std::string typed = c.typed;
    // The few bytes fit in the pipe's buffer, so they can be written before anyone reads. Closing
    // the write end afterwards gives the "one\n" row its end of input at the second prompt.
    ASSERT_EQ(::write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(in[1]);
    EXPECT_EQ(host::RunSetPassword(SettingsFor(database, c.user), in[0], out[1]), 1);
    ::close(out[1]);
    std::string told;
    ReadUntil(out[0], "\n", told);
    ::close(in[0]);
    ::close(out[0]);
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    // Checked for clerk1 in the ghost row as well: a failed command must not touch another user.
    EXPECT_TRUE(LogsIn(database, "clerk1", "clerk1-demo")) << "the demo password still holds";
  }
}

// A file as the program made it before logins: no c_user.pass_hash, no c_setting.
void MakeFileBeforeLogins(const std::string& path) {
  rt::Transaction db;
  ASSERT_EQ(host::OpenDatabase(db, path), 0) << db.SQLErrText;
  // The old layout is cut out of a newly made file, so its other tables follow the present schema.
  ASSERT_EQ(db.ExecuteScript("ALTER TABLE c_user DROP COLUMN pass_hash; DROP TABLE c_setting;"), 0)
      << db.SQLErrText;
}

TEST(FileBeforeLogins, OpensThenAsksTheAdministratorForAPassword) {
  TempDir dir;
  const std::string database = dir.File("old.db");
  MakeFileBeforeLogins(database);
  const std::string settings =
      dir.Write("s.toml", "database = \"" + database + "\"\nuser_id = \"boss\"\nreverse_user_id = \"boss\"\n");
  const char* argv[] = {"outbound", nullptr};
  // Needs a name of its own, because argv keeps only a pointer into it.
  const std::string option = "--settings=" + settings;
  argv[1] = option.c_str();

  auto start = [&](const char* password, rt::ui::HeadlessFrontend& ui) {
    host::Application app(ui);
    int asked = 0;
    app.SetLogin([&](host::Credentials& c) {
      c.password = password;
      // The first ask hands over the password and returns true; a second one, after a refusal,
      // returns false and ends the start.
      return asked++ == 0;  // one attempt, then the clerk gives up
    });
    const int rc = app.Start("", 2, argv);
    const std::string user = gs_user_id, entitled = gs_reverse_user_id;
    return std::make_pair(rc, user + "/" + entitled);
  };
  {
    rt::ui::HeadlessFrontend ui;
    ui.ExpectBox("用户boss还没有密码，请管理员先用 --set-password=boss 设置密码。", 1);
    EXPECT_EQ(start("boss-demo", ui).first, -1) << "no password yet: nobody logs in as boss";
    EXPECT_TRUE(ui.Verify());
  }
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::write(in[1], "Lion-9\nLion-9\n", 14), 14);
  ::close(in[1]);
  const int devnull = ::open("/dev/null", O_WRONLY);
  // Loaded from the same settings file without arguments, so the command works on the database
  // that the starts use.
  host::Settings admin = host::LoadSettings(settings, 0, nullptr);
  admin.set_password_user = "boss";
  EXPECT_EQ(host::RunSetPassword(admin, in[0], devnull), 0);
  ::close(in[0]);
  ::close(devnull);
  {
    rt::ui::HeadlessFrontend ui;
    const auto [rc, who] = start("Lion-9", ui);
    EXPECT_EQ(rc, 0);
    // The first "boss" is the user who logged in, the second the entitled user, whom the file
    // could not name because its c_setting had been dropped.
    EXPECT_EQ(who, "boss/boss") << "logged in, and the settings' entitled user was taken once";
    EXPECT_TRUE(ui.boxes().empty());
  }
  // These globals outlive the test, and a later one in the same process would otherwise begin with
  // boss in them.
  gs_user_id.clear();
  gs_reverse_user_id.clear();
}

}  // namespace
