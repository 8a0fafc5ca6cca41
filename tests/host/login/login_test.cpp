// tests/host/login/login_test.cpp: the password hash, one login attempt against c_user, and the
// start's login loop with its messages and growing wait.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/login/login.hpp"
#include "host/login/password_hash.hpp"
#include "tests/support/fixture.hpp"

namespace {

using host::LoginCheck;
using std::chrono::milliseconds;

// Tests the login from the bottom up: hashing and matching on their own, then CheckLogin with one
// id and password against c_user, then LogIn, which asks a callback for credentials until they are
// right or the callback gives up. SetPassword comes last and is proved through CheckLogin. The
// database cases share the fixture's sqlca connection and its ui, where the expected boxes are
// queued before the call that shows them.
TEST(PasswordHash, IsSaltedSlowAndNeverThePassword) {
  const auto first = host::HashPassword("same secret");
  const auto second = host::HashPassword("same secret");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->find("same secret"), std::string::npos);
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(first->rfind("$argon2id$", 0), 0u) << "libsodium's own text, algorithm first";
  EXPECT_NE(*first, *second) << "two users with one password get two hashes";
  EXPECT_TRUE(host::PasswordMatches(*first, "same secret"));
  EXPECT_TRUE(host::PasswordMatches(*second, "same secret"));
  for (const char* other : {"same secreT", "same secret ", "", "same"}) {
    EXPECT_FALSE(host::PasswordMatches(*first, other)) << other;
  }
  // Both texts are empty and so equal, yet an empty stored hash must match no password.
  EXPECT_FALSE(host::PasswordMatches("", ""));
  EXPECT_FALSE(host::PasswordMatches("same secret", "same secret")) << "a plain text is no hash";
}

// Users of every kind beside the fixture's clerk1.
class LoginTest : public WmsTest {
 protected:
  // NULL and the empty text are two ways to have no password yet. The row broken holds a text that
  // is no hash, and OneAttempt types that same text as the password to show that the two are never
  // simply compared.
  void SetUp() override {
    WmsTest::SetUp();
    const auto hash = host::HashPassword("boss-pass");
    ASSERT_TRUE(hash);
    Exec("INSERT INTO c_user (id, name, pass_hash) VALUES ('boss', '李', ?), ('newbie', '新', NULL), "
         "('blank', '空', ''), ('broken', '坏', 'not a hash')",
         {S(*hash)});
  }
};

TEST_F(LoginTest, OneAttempt) {
  struct Case {
    const char* user;
    const char* password;
    LoginCheck expected;
    const char* logged_in;  // the id that comes back on kOk
  } cases[] = {
      {"boss", "boss-pass", LoginCheck::kOk, "boss"},
      {"boss  ", "boss-pass", LoginCheck::kOk, "boss"},  // trailing blanks, as everywhere
      {"BOSS", "boss-pass", LoginCheck::kRefused},       // ids are exact text
      {"boss", "boss-pasS", LoginCheck::kRefused},
      {"boss", "boss-pass ", LoginCheck::kRefused},
      {"boss", "", LoginCheck::kEmptyPassword},
      {"nobody", "boss-pass", LoginCheck::kRefused},     // unknown: the same answer as wrong
      {"", "boss-pass", LoginCheck::kNoUserId},
      {"   ", "boss-pass", LoginCheck::kNoUserId},
      {"newbie", "anything", LoginCheck::kNoPasswordYet},
      {"blank", "anything", LoginCheck::kNoPasswordYet},
      {"broken", "not a hash", LoginCheck::kRefused},    // a damaged column lets nobody in
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, because CheckLogin takes the id by reference and writes the
    // stored form back: "boss  " returns as "boss".
    std::string user = c.user;
    EXPECT_EQ(host::CheckLogin(sqlca, user, c.password), c.expected) << c.user << "/" << c.password;
    if (c.expected == LoginCheck::kOk) {
      EXPECT_EQ(user, c.logged_in);
    }
    // Checked after refusals as well as successes: no outcome may leave a transaction open on the
    // shared connection.
    EXPECT_FALSE(sqlca.InTransaction());
  }
}

TEST_F(LoginTest, AsksAgainUntilRightWaitingLongerAfterEachRefusal) {
  struct Attempt {
    const char* user;
    const char* password;
  };
  // Six attempts give five boxes but only three waits: guess, guess and again are refused and wait
  // 1, 2 and 4 seconds, while the empty password and newbie's missing one show a box without a
  // wait.
  const std::vector<Attempt> attempts = {
      {"boss", "guess"}, {"ghost", "guess"}, {"boss", ""}, {"newbie", "x"}, {"boss", "again"},
      {"boss", "boss-pass"}};
  std::vector<std::string> suggested;
  std::size_t next = 0;
  std::vector<milliseconds> waits;
  ui.ExpectBox("用户名或密码错误！", 1);
  ui.ExpectBox("用户名或密码错误！", 1);
  ui.ExpectBox("请输入密码！", 1);
  ui.ExpectBox("用户newbie还没有密码，请管理员先用 --set-password=newbie 设置密码。", 1);
  ui.ExpectBox("用户名或密码错误！", 1);
  std::string user;
  // The wait is passed in as a function that only records the time, so the test does not sleep
  // through the seven seconds.
  ASSERT_EQ(host::LogIn(
                sqlca, "clerk1",
                [&](host::Credentials& asked) {
                  suggested.push_back(asked.user_id);
                  // There is no bounds check: a seventh request would read past the end of
                  // attempts, so the last entry must be one that logs in.
                  asked.user_id = attempts[next].user;
                  asked.password = attempts[next].password;
                  ++next;
                  return true;
                },
                [&](milliseconds ms) { waits.push_back(ms); }, user),
            0);
  EXPECT_EQ(user, "boss");
  EXPECT_EQ(next, attempts.size());
  EXPECT_EQ(suggested,
            (std::vector<std::string>{"clerk1", "boss", "ghost", "boss", "newbie", "boss"}))
      << "the settings' id first, then what the clerk typed last";
  // Only a refused password counts; the wait comes before the box.
  EXPECT_EQ(waits, (std::vector<milliseconds>{milliseconds(1000), milliseconds(2000),
                                              milliseconds(4000)}));
  // Doubling from one second would make the sixth wait 32 seconds, so this is the first one that
  // the 30-second cap cuts.
  EXPECT_EQ(host::LoginDelay(6), milliseconds(30000));
  EXPECT_EQ(host::LoginDelay(60), milliseconds(30000)) << "capped, and no overflow";
}

TEST_F(LoginTest, CancelLogsNobodyIn) {
  std::string user = "unchanged";
  // Returning false ends the loop even though a password was typed. The wait function is left
  // empty, since nothing has been refused.
  EXPECT_EQ(host::LogIn(
                sqlca, "", [](host::Credentials& asked) {
                  asked.password = "typed";
                  return false;
                },
                {}, user),
            -1);
  EXPECT_EQ(user, "unchanged");
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(LoginTest, SetPasswordStoresANewHashForThatUserOnly) {
  const std::string before = Scalar("SELECT pass_hash FROM c_user WHERE id = 'boss'").AsString();
  // The results differ by cause: -1 for an empty password, 100 when no row has that id, 0 when the
  // hash is stored. An unknown id must not create a user, hence the count that follows.
  EXPECT_EQ(host::SetPassword(sqlca, "boss", ""), -1);
  EXPECT_EQ(host::SetPassword(sqlca, "ghost", "whatever"), 100);
  EXPECT_EQ(Count("SELECT count(*) FROM c_user WHERE id = 'ghost'"), 0);
  EXPECT_EQ(Scalar("SELECT pass_hash FROM c_user WHERE id = 'boss'").AsString(), before)
      << "a refused password changes nothing";

  ASSERT_EQ(host::SetPassword(sqlca, "newbie", "first-pass"), 0) << sqlca.SQLErrText;
  // SetPassword finishes its own transaction, so the caller has nothing left to commit.
  EXPECT_FALSE(sqlca.InTransaction());
  std::string user = "newbie";
  EXPECT_EQ(host::CheckLogin(sqlca, user, "first-pass"), LoginCheck::kOk);
  EXPECT_EQ(Scalar("SELECT pass_hash FROM c_user WHERE id = 'boss'").AsString(), before);
  // The wildcards on both sides find the plain password anywhere inside a stored value, for every
  // user.
  EXPECT_EQ(Count("SELECT count(*) FROM c_user WHERE pass_hash LIKE '%first-pass%'"), 0);
}

}  // namespace
