// tests/desktop/dispatch_test.cpp: a script that throws in the middle of its writes leaves
// nothing pending: the program rolls back before it tells the clerk, and the next command's
// COMMIT stores only its own work.
#include "desktop/dispatch.hpp"

#include <stdexcept>
#include <string>

#include "platform/db/transaction.hpp"
#include "desktop_fixture.hpp"

namespace {

long SpaceFlags() {
  rt::Value n = rt::Value::Null(rt::Type::Long);
  EXPECT_EQ(sqlca.SelectInto("SELECT COUNT(*) FROM c_space WHERE if_lock = '1'", {}, {&n}), 0);
  return n.IsNull() ? -1 : static_cast<long>(n.AsLong());
}

TEST_F(DesktopTest, ScriptThatThrowsMidwayIsRolledBackBeforeTheClerkIsTold) {
  const long flags_before = SpaceFlags();
  rt::Value spaces = rt::Value::Null(rt::Type::Long);
  ASSERT_EQ(sqlca.SelectInto("SELECT COUNT(*) FROM c_space", {}, {&spaces}), 0);
  ASSERT_LT(flags_before, spaces.AsLong());  // the write below changes something
  bool open_when_told = true;
  std::string told;
  desktop::SetErrorReporter([&](const char* what) {
    open_when_told = sqlca.InTransaction();
    told = what;
  });
  // Half a stock walk: the first write went through, then a conversion threw.
  EXPECT_FALSE(desktop::Dispatch([] {
    ASSERT_EQ(sqlca.Execute("UPDATE c_space SET if_lock = '1'", {}), 0);
    throw std::overflow_error("decimal overflow");
  }));
  EXPECT_EQ(told, "decimal overflow");
  EXPECT_FALSE(open_when_told);
  EXPECT_FALSE(sqlca.InTransaction());
  // The next command commits only what it wrote itself.
  ASSERT_EQ(sqlca.Execute("UPDATE c_space SET name = name WHERE 0 = 1", {}), 100);
  ASSERT_EQ(sqlca.Commit(), 0);
  EXPECT_EQ(SpaceFlags(), flags_before);
}

}  // namespace
