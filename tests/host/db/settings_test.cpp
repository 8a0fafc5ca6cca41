// tests/host/db/settings_test.cpp: settings from the file and from the command line (what is refused
// is in start_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/settings.hpp"
#include "tests/host/db/temp_dir.hpp"

namespace {

// Each case writes a small TOML file to a scratch folder, loads it together with some options and
// compares the fields of the returned Settings. Load turns those options into the argc and argv
// that host::LoadSettings takes. It puts a program name in front itself, so a caller passes only
// the options, and the argv pointers refer to its own copy of the strings, which lives until the
// call is over.
host::Settings Load(const std::string& path, std::vector<std::string> args = {}) {
  args.insert(args.begin(), "outbound");
  std::vector<const char*> argv;
  // The pointers are taken only after the insert at the front, which moves the strings, and by
  // reference, because a copy's text would be gone after each turn.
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

TEST(Settings, CommandLineOverridesTheFile) {
  TempDir dir;
  const std::string file = dir.Write("s.toml", kFile);
  const host::Settings s =
      Load(file, {"--database=/tmp/other.db", "--user=boss", "--set-password=clerk2"});
  EXPECT_EQ(s.database, "/tmp/other.db");
  EXPECT_EQ(s.user_id, "boss");
  EXPECT_EQ(s.set_password_user, "clerk2");
  EXPECT_EQ(s.reverse_user_id, "boss") << "no option names the entitled user";
  EXPECT_TRUE(s.errors.empty());

  // The value is everything after the first '='.
  EXPECT_EQ(Load(file, {"--user=x=y"}).user_id, "x=y");
}

TEST(Settings, SettingsOptionChoosesTheFile) {
  TempDir dir;
  const std::string other = dir.Write("other.toml", "user_id = \"clerk2\"\n");
  // --user stands before --settings here, so boss must win over the chosen file's clerk2 whatever
  // the order of the options.
  const host::Settings s =
      Load(dir.Write("s.toml", kFile), {"--user=boss", "--settings=" + other});
  EXPECT_EQ(s.settings_path, other);
  EXPECT_EQ(s.user_id, "boss") << "the command line still wins over the chosen file";
  EXPECT_EQ(s.reverse_user_id, "") << "nothing is read from the file not chosen";
  EXPECT_EQ(s.database, "");
}

TEST(Settings, ReverseUserIsEmptyUnlessSomeoneIsNamed) {
  TempDir dir;
  EXPECT_EQ(Load(dir.Write("a.toml", "user_id = \"boss\"\n")).reverse_user_id, "")
      << "no built-in reverse user, not even the logged-in one";
  EXPECT_EQ(Load(dir.Write("b.toml", "reverse_user_id = \"\"\n")).reverse_user_id, "");
}

TEST(Settings, ABadFileEntitlesNobody) {
  TempDir dir;
  // Refused anyway; and what was read before the fault never names a reverse user.
  const host::Settings s = Load(dir.Write("bad.toml", "user_id = \"clerk1\"\nreverse_user_id = 7\n"));
  // The first line of the file is valid; the 7 on the second is a number where a text is needed,
  // and that alone must fill errors.
  EXPECT_FALSE(s.errors.empty());
  EXPECT_EQ(s.reverse_user_id, "");
}

}  // namespace
