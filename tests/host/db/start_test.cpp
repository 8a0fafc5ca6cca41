// tests/host/db/start_test.cpp: the start of the application from its settings file and options:
// what is refused, with which message (shown and on standard error), and what starts on which
// database file, with which user id suggested to the login. Whoever the settings suggest, the
// user who started is the one who logged in (clerk2 with its demo password, in every case).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/application.hpp"
#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "tests/host/db/temp_dir.hpp"

namespace {

std::string Replace(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

struct StartCase {
  const char* settings;           // content of {dir}/s.toml; nullptr: no file written
  std::vector<std::string> args;  // {dir} stands for the scratch folder
  const char* refused;            // a fragment of the refusal, or nullptr when it starts
  const char* database = "";      // when started: the file name in use
  const char* suggested = "";     // when started: the user id the login was given to fill in
};

const StartCase kCases[] = {
    // Started, and on which file as whom.
    {"database = \"{dir}/a.db\"\nuser_id = \"clerk1\"\n", {"--settings={dir}/s.toml"}, nullptr,
     "a.db", "clerk1"},
    {"database = \"{dir}/a.db\"\nuser_id = \"clerk1\"\n",
     {"--settings={dir}/s.toml", "--database={dir}/b.db", "--user=boss"}, nullptr, "b.db", "boss"},
    {nullptr, {"--database={dir}/c.db", "--user=clerk2", "--open=w_outstock"}, nullptr, "c.db",
     "clerk2"},
    {"user_id = \"clerk1\"\n", {"--settings={dir}/s.toml"}, nullptr, "default.db", "clerk1"},
    // No user id at all: the login asks with an empty field.
    {nullptr, {"--database={dir}/d.db"}, nullptr, "d.db", ""},
    // The entitled user is the database's (the demo's boss); a settings file may repeat it.
    {"reverse_user_id = \"boss\"\n", {"--settings={dir}/s.toml", "--database={dir}/e.db"}, nullptr,
     "e.db", ""},
    // An empty database path would open a throwaway database.
    {nullptr, {"--database=", "--user=clerk1"}, "--database= names no database file"},
    {"database = \"\"\nuser_id = \"clerk1\"\n", {"--settings={dir}/s.toml"},
     "s.toml, line 1: database is empty"},
    // So would a memory database, under any of its names.
    {nullptr, {"--database=:memory:", "--user=clerk1"}, "throwaway database"},
    {"database = \":memory:\"\nuser_id = \"clerk1\"\n", {"--settings={dir}/s.toml"},
     "database :memory: is a throwaway database"},
    {nullptr, {"--database=file::memory:", "--user=clerk1"}, "throwaway database"},
    {nullptr, {"--database=file:x.db?mode=memory", "--user=clerk1"}, "throwaway database"},
    // Options that cannot be meant.
    {nullptr, {"--databse={dir}/x.db", "--user=clerk1"}, "unknown option --databse"},
    {nullptr, {"--database", "{dir}/x.db", "--user=clerk1"}, "option --database needs its value"},
    {nullptr, {"--user=clerk1", "stray"}, "unknown argument stray"},
    {nullptr, {"--settings={dir}/absent.toml", "--user=clerk1"}, "absent.toml does not exist"},
    {nullptr, {"--settings={dir}", "--user=clerk1"}, "is not a file"},
    {nullptr, {"--settings=", "--user=clerk1"}, "--settings= names no file"},
    // An empty user id is no user.
    {nullptr, {"--database={dir}/x.db", "--user="}, "--user= names no user id"},
    {nullptr, {"--database={dir}/x.db", "--set-password="}, "--set-password= names no user id"},
    // The right is no start option; a settings file cannot hand it to another user.
    {nullptr, {"--database={dir}/x.db", "--reverse-user=clerk1"}, "unknown option --reverse-user"},
    {"reverse_user_id = \"clerk1\"\n", {"--settings={dir}/s.toml", "--database={dir}/y.db"},
     "设置文件的 reverse_user_id (clerk1) 与数据库中的返审用户 (boss) 不一致"},
    {"user_id = \"\"\n", {"--settings={dir}/s.toml"}, "s.toml, line 1: user_id is empty"},
    // The file: syntax, types and keys, each with the file and the line.
    {"user_id = \"clerk1\"\ndatabase = \"{dir}/x.db\n", {"--settings={dir}/s.toml"},
     "s.toml, line 2"},
    {"user_id = \"clerk1\"\nreverse_user_id = 7\n", {"--settings={dir}/s.toml"},
     "s.toml, line 2: reverse_user_id must be a text"},
    {"user_id = \"clerk1\"\n\ndatabse = \"{dir}/x.db\"\n", {"--settings={dir}/s.toml"},
     "s.toml, line 3: unknown key databse"},
    // A site's view folder that is not there would quietly start on the built-in views.
    {"user_id = \"clerk1\"\nviews = \"{dir}/site\"\n", {"--settings={dir}/s.toml"},
     "views folder " },
    {nullptr, {"--database={dir}/x.db", "--user=clerk1", "--views={dir}/s.toml"}, "is not a folder"},
    {nullptr, {"--database={dir}/x.db", "--user=clerk1", "--views="}, "--views= names no folder"},
};

class Start : public ::testing::TestWithParam<StartCase> {};

TEST_P(Start, RefusesWhatCannotBeMeantAndStartsOnTheChosenFile) {
  const StartCase& c = GetParam();
  TempDir dir;
  const std::string folder = dir.File("").substr(0, dir.File("").size() - 1);
  if (c.settings != nullptr) dir.Write("s.toml", Replace(c.settings, folder));
  std::vector<std::string> args = {"outbound"};
  for (const std::string& a : c.args) args.push_back(Replace(a, folder));
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  rt::ui::HeadlessFrontend ui;
  ui.on_unexpected = nullptr;
  host::StartOptions start;
  start.default_database = dir.File("default.db");
  start.own_options = {"open"};
  gs_user_id.clear();
  std::vector<std::string> suggested;
  ::testing::internal::CaptureStderr();
  int rc;
  {
    host::Application app(ui);
    app.SetLogin([&suggested](host::Credentials& asked) {
      suggested.push_back(asked.user_id);
      asked.user_id = "clerk2";
      asked.password = "clerk2-demo";
      return true;
    });
    rc = app.Start("", static_cast<int>(argv.size()), argv.data(), start);
    if (rc == 0) {
      ASSERT_TRUE(sqlca.IsConnected());
      EXPECT_EQ(sqlca.DatabaseFile(), dir.File(c.database));
      EXPECT_EQ(suggested, std::vector<std::string>{c.suggested});
      EXPECT_EQ(gs_user_id, "clerk2") << "the user who logged in, whatever was suggested";
      EXPECT_EQ(gs_reverse_user_id, "boss");
    }
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (c.refused == nullptr) {
    EXPECT_EQ(rc, 0) << err;
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    return;
  }
  EXPECT_EQ(rc, -1);
  EXPECT_FALSE(sqlca.IsConnected()) << "no database is opened on wrong settings";
  EXPECT_TRUE(gs_user_id.empty());
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find(c.refused), std::string::npos) << ui.boxes()[0].text;
  EXPECT_NE(err.find(c.refused), std::string::npos) << "on standard error too: " << err;
  EXPECT_TRUE(suggested.empty()) << "nobody is asked to log in to a start that is refused";
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.db"))) << "no file is created";
  EXPECT_FALSE(std::filesystem::exists(dir.File("default.db")));
}

INSTANTIATE_TEST_SUITE_P(Cases, Start, ::testing::ValuesIn(kCases));

TEST(StartHelp, HelpIsRecognisedAndNamesTheOptions) {
  const char* argv[] = {"outbound", "--help"};
  const host::Settings s = host::LoadSettings("", 2, argv);
  EXPECT_TRUE(s.help);
  for (const char* option : {"--settings=", "--database=", "--user=", "--set-password="}) {
    EXPECT_NE(host::SettingsHelp().find(option), std::string::npos) << option;
  }
  EXPECT_EQ(host::SettingsHelp().find("--reverse-user"), std::string::npos);
}

}  // namespace
