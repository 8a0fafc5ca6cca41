// tests/host/login/reverse_right_test.cpp: the entitled user is the database's; a settings value
// only fills it while it names nobody, and otherwise must agree.
#include <gtest/gtest.h>

#include <string>

#include "host/login/reverse_right.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Each row of the table starts from an emptied c_setting, stores its own state, runs
// SettleReverseUser on the fixture's shared connection, and then checks the return code, the
// entitled user, the stored column and that no transaction stays open. A second test goes past
// that function and expects the table itself to refuse another row.
class ReverseRight : public WmsTest {};

TEST_F(ReverseRight, SettledFromTheDatabaseAndTheSettings) {
  struct Case {
    const char* name;
    const char* stored;  // c_setting.reverse_user_id; nullptr: NULL; "-": no row at all
    const char* from_settings;
    bool read_only;
    int rc;
    const char* entitled;
    const char* stored_after;  // nullptr: NULL
  } cases[] = {
      {"the database's holds", "boss", "", false, 0, "boss", "boss"},
      {"settings may repeat it", "boss", "boss", false, 0, "boss", "boss"},
      {"trailing blanks are no difference", "boss  ", "boss ", false, 0, "boss", "boss  "},
      {"settings that differ refuse", "boss", "clerk1", false, 1, "boss", "boss"},
      {"an empty one is filled", nullptr, "boss", false, 0, "boss", "boss"},
      {"a blank one is filled", "  ", "boss", false, 0, "boss", "boss"},
      {"a missing row is filled", "-", "boss", false, 0, "boss", "boss"},
      {"nobody named anywhere", nullptr, "", false, 0, "", nullptr},
      {"a read-only file is not filled", nullptr, "boss", true, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM c_setting");
    // The nullptr test has to come first: a std::string cannot be built from a null pointer.
    if (c.stored == nullptr || std::string(c.stored) != "-") {
      Exec("INSERT INTO c_setting (id, reverse_user_id) VALUES (1, ?)",
           {c.stored == nullptr ? Null() : S(c.stored)});
    }
    // Starts as "before" so that the rows expecting "" prove that the call cleared it.
    std::string entitled = "before", why;
    EXPECT_EQ(host::SettleReverseUser(sqlca, c.from_settings, c.read_only, entitled, why), c.rc)
        << sqlca.SQLErrText;
    EXPECT_EQ(entitled, c.entitled);
    EXPECT_FALSE(sqlca.InTransaction());
    const rt::Value after = Scalar("SELECT reverse_user_id FROM c_setting WHERE id = 1");
    if (c.stored_after == nullptr) {
      EXPECT_TRUE(after.IsNull());
    } else {
      // Compared with its blanks: a stored "boss  " agrees with the settings' "boss " and still
      // stays untrimmed.
      EXPECT_EQ(after.IsNull() ? "NULL" : after.AsString(), c.stored_after);
    }
    // One row refuses, so its two names are written out here; another refusing row with other
    // names would need its own.
    if (c.rc == 1) {
      EXPECT_NE(why.find("(clerk1)"), std::string::npos) << why;
      EXPECT_NE(why.find("(boss)"), std::string::npos) << why;
    }
  }
}

TEST_F(ReverseRight, TheTableHoldsOneRowOnly) {
  EXPECT_EQ(sqlca.Execute("INSERT INTO c_setting (id, reverse_user_id) VALUES (2, 'clerk1')", {}),
            -1)
      << "a second row could disagree with the first";
  sqlca.Rollback();
}

}  // namespace
