// tests/host/w_loadman_test.cpp: the loading-staff window reads the picking window's parameter
// ("H", two totals filled to 10 characters, the bill id) and shows it.
#include "host/frame/w_loadman.hpp"
#include "tests/support/fixture.hpp"

TEST(LoadmanParm, ReadsTheFixedFields) {
  struct Case {
    const char* name;
    const char* parm;
    const char *weight, *volume, *billid;  // weight nullptr: not readable
  } cases[] = {
      {"short totals", "H12.5      0         OS0910270001", "12.5", "0", "OS0910270001"},
      {"weight of exactly 10", "H1234567.890         OS0910270001", "1234567.89", "0", "OS0910270001"},
      // A long weight runs into the volume; the volume's blanks tell where it starts.
      {"long weight, short volume", "H12345678.1250         OS1", "12345678.125", "0", "OS1"},
      {"long weight, volume of 3", "H12345678.125250       OS1", "12345678.125", "250", "OS1"},
      {"long volume", "H1         12345678.125OS1", "1", "12345678.125", "OS1"},
      {"bill id keeps its blanks", "H1         2         OS1  ", "1", "2", "OS1  "},
      {"null parameter", "", nullptr, nullptr, nullptr},
      {"no bill id", "H1         2         ", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = w_loadman::wf_parse(c.parm);
    ASSERT_EQ(p.has_value(), c.weight != nullptr);
    if (!p) continue;
    EXPECT_EQ(p->weight, c.weight);
    EXPECT_EQ(p->volume, c.volume);
    EXPECT_EQ(p->billid, c.billid);
  }
}

TEST_F(WmsTest, Loadman_ShowsTheTotals) {
  auto* w = OpenAs<w_loadman>("w_loadman", "H12.5      0         OS0910270001");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->st_billid->text(), "OS0910270001");
  EXPECT_EQ(w->st_weight->text(), "12.5");
  EXPECT_EQ(w->st_volume->text(), "0");
  ui.Click(*w->cb_close);
  EXPECT_EQ(rt::ui::FindOpen("w_loadman"), nullptr);
}
