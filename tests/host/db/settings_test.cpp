// tests/host/db/settings_test.cpp: settings from the file, from the command line, and their defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/settings.hpp"
#include "tests/host/db/temp_dir.hpp"

namespace {

host::Settings Load(const std::string& path, std::vector<std::string> args = {}) {
  args.insert(args.begin(), "outbound");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return host::LoadSettings(path, static_cast<int>(argv.size()), argv.data());
}

const char kFile[] =
    "# site settings\n"
    "database = \"/srv/wms/outbound.db\"\n"
    "user_id = \"clerk1\"\n"
    "reverse_user_id = \"boss\"\n";

TEST(Settings, FileValues) {
  TempDir dir;
  const host::Settings s = Load(dir.Write("s.toml", kFile));
  EXPECT_EQ(s.database, "/srv/wms/outbound.db");
  EXPECT_EQ(s.user_id, "clerk1");
  EXPECT_EQ(s.reverse_user_id, "boss");
  EXPECT_TRUE(s.errors.empty());
}

TEST(Settings, MissingFileGivesDefaults) {
  TempDir dir;
  const host::Settings s = Load(dir.File("absent.toml"));
  EXPECT_EQ(s.database, "outbound-demo.db");
  EXPECT_EQ(s.user_id, "admin");
  EXPECT_EQ(s.reverse_user_id, "");
  EXPECT_TRUE(s.errors.empty());
}

TEST(Settings, CommandLineOverridesTheFile) {
  TempDir dir;
  const std::string file = dir.Write("s.toml", kFile);
  const host::Settings s =
      Load(file, {"--database=/tmp/other.db", "--user=boss", "--reverse-user=clerk2"});
  EXPECT_EQ(s.database, "/tmp/other.db");
  EXPECT_EQ(s.user_id, "boss");
  EXPECT_EQ(s.reverse_user_id, "clerk2");

  // Options the settings do not know, and ours without '=', are left alone.
  const host::Settings t = Load(file, {"--user", "-platform", "offscreen", "--users=x", "--user=x=y"});
  EXPECT_EQ(t.user_id, "x=y");
  EXPECT_EQ(t.database, "/srv/wms/outbound.db");
  EXPECT_TRUE(t.errors.empty());
}

TEST(Settings, SettingsOptionChoosesTheFile) {
  TempDir dir;
  const std::string other = dir.Write("other.toml", "user_id = \"clerk2\"\n");
  const host::Settings s =
      Load(dir.Write("s.toml", kFile), {"--user=boss", "--settings=" + other});
  EXPECT_EQ(s.settings_path, other);
  EXPECT_EQ(s.user_id, "boss") << "the command line still wins over the chosen file";
  EXPECT_EQ(s.reverse_user_id, "") << "nothing is read from the file not chosen";
  EXPECT_EQ(s.database, "outbound-demo.db");
}

TEST(Settings, ReverseUserIsEmptyUnlessSomeoneIsNamed) {
  TempDir dir;
  EXPECT_EQ(Load(dir.Write("a.toml", "user_id = \"boss\"\n")).reverse_user_id, "")
      << "no built-in reverse user, not even the logged-in one";
  EXPECT_EQ(Load(dir.Write("b.toml", "reverse_user_id = \"\"\n")).reverse_user_id, "");
  EXPECT_EQ(Load(dir.Write("c.toml", kFile), {"--reverse-user="}).reverse_user_id, "");
}

TEST(Settings, BadFilesAreReportedAndEntitleNobody) {
  TempDir dir;
  struct Case {
    const char* content;
    const char* reported;
  };
  const Case cases[] = {
      {"reverse_user_id = \"boss\n", "line 1"},        // unterminated text
      {"reverse_user_id = 7\n", "reverse_user_id"},  // not a text
      {"reverse_user = \"boss\"\n", "reverse_user"},  // misspelt key
  };
  for (const Case& c : cases) {
    const host::Settings s = Load(dir.Write("bad.toml", c.content));
    ASSERT_FALSE(s.errors.empty()) << c.content;
    EXPECT_NE(s.errors.front().find(c.reported), std::string::npos) << s.errors.front();
    EXPECT_NE(s.errors.front().find("bad.toml"), std::string::npos) << s.errors.front();
    EXPECT_EQ(s.reverse_user_id, "") << c.content;
  }
  // A sound key beside a bad one is still read.
  const host::Settings s = Load(dir.Write("mixed.toml", "user_id = \"clerk1\"\nfoo = 1\n"));
  EXPECT_EQ(s.user_id, "clerk1");
  EXPECT_EQ(s.errors.size(), 1u);
}

}  // namespace
