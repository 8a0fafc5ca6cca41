// tests/outbound/space/checkspace_test.cpp: f_checkspace answers true only for an id stored
// once in c_space, silently, and leaves the caller's transaction as it was.
#include "outbound/space/f_checkspace.hpp"
#include "tests/support/fixture.hpp"

namespace {

class CheckSpaceTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    Exec("INSERT INTO c_space (id, name) VALUES ('A-01', 'A01'), ('A-02', 'A02')");
  }
};

TEST_F(CheckSpaceTest, TrueOnlyForAnIdStoredOnce) {
  struct Case {
    const char* name;
    rt::Value id;
    bool expected;
  } cases[] = {
      {"stored", S("A-01"), true},
      {"trailing blanks ignored", S("A-01   "), true},
      {"unknown", S("A-09"), false},
      {"a part only", S("A-0"), false},
      {"like wildcard is no wildcard", S("A-0%"), false},
      {"empty", S(""), false},
      {"null", Null(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f_checkspace(c.id), c.expected);
  }
  EXPECT_TRUE(f_checkspace(std::string("A-02")));
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(CheckSpaceTest, AFailingSelectAnswersFalseSilentlyAndEndsNoTransaction) {
  // The caller's open work stays open: the check neither commits nor rolls it back.
  ASSERT_EQ(sqlca.Execute("UPDATE c_space SET name = 'x' WHERE id = 'A-02'", {}), 0);
  ASSERT_TRUE(sqlca.InTransaction());
  EXPECT_TRUE(f_checkspace(std::string("A-01")));
  EXPECT_TRUE(sqlca.InTransaction());
  sqlca.Rollback();

  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_space RENAME TO c_space_gone"), 0);
  EXPECT_FALSE(f_checkspace(std::string("A-01")));
  EXPECT_EQ(sqlca.SQLCode, -1);
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
