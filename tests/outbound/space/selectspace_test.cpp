// tests/outbound/space/selectspace_test.cpp: the space chooser run as a modal dialog: which
// spaces a typed text lists, when it answers at once, double-clicks, the query button, closing
// without a choice, and typed quotes that must stay text.
#include <functional>
#include <optional>
#include <vector>

#include "outbound/space/w_selectspace.hpp"
#include "platform/ui/message.hpp"
#include "tests/support/fixture.hpp"

namespace {

using Ids = std::vector<std::string>;

class SelectSpaceTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    Register<w_selectspace>("w_selectspace");
    Exec("INSERT INTO c_section (id, name, warehouse) VALUES ('S1', 'A区', 'W1')");
    Exec("INSERT INTO c_space (id, name, section_id, length, width, height, if_lock) VALUES"
         " ('A-01', 'A01', 'S1', 2, 3, 4, '0'), ('A-02', 'A02', 'S1', 2, 3, 4, '1'),"
         " ('B-01', 'B01', 'S1', 2, 3, 4, '0'), ('Q''1', 'Q1', 'S1', 2, 3, 4, '0'),"
         " ('R\"1', 'R1', 'S1', 2, 3, 4, '0')");
  }

  // Opens the chooser with `parm` (none: no record); `script` plays the clerk while it waits
  // (it is not run when the chooser answers from its open). Answers the text answer.
  std::string Choose(std::optional<str_openparm> parm, std::function<void(w_selectspace&)> script,
                     bool* waited = nullptr) {
    bool ran = false;
    ui.OnModal("w_selectspace", [&](rt::ui::Window& w) {
      ran = true;
      script(dynamic_cast<w_selectspace&>(w));
      if (w.is_open()) ui.Click(*dynamic_cast<w_selectspace&>(w).cb_close);
    });
    if (parm) {
      rt::ui::OpenWithParm("w_selectspace", std::any(*parm));
    } else {
      rt::ui::Open("w_selectspace");
    }
    if (waited != nullptr) *waited = ran;
    return rt::ui::message().string_parm;
  }
  static str_openparm Parm(const std::string& text, bool dbclicked = false) {
    str_openparm p;
    p.s_data = text;
    p.bln_dbclicked = dbclicked;
    return p;
  }
  static std::vector<std::string> Listed(w_selectspace& w) {
    std::vector<std::string> ids;
    for (long r = 1; r <= w.dw_list->RowCount(); ++r) ids.push_back(w.dw_list->GetItemString(r, "id"));
    return ids;
  }
};


TEST_F(SelectSpaceTest, TheTypedTextListsTheSpacesHoldingIt) {
  struct Case {
    const char* name;
    const char* text;
    bool dbclicked;
    const char* answered;  // answered at once from open; nullptr: waits with `listed`
    Ids listed;
  } cases[] = {
      {"one match answers at once", "B-0", false, "B-01", {}},
      {"a quote is an ordinary character", "Q'1", false, "Q'1", {}},
      {"a double quote too", "R\"", false, "R\"1", {}},
      {"several wait", "A-0", false, nullptr, {"A-01", "A-02"}},
      {"an underscore stays a wildcard", "A_0", false, nullptr, {"A-01", "A-02"}},
      {"none waits with an empty list", "X", false, nullptr, {}},
      {"empty text lists every space", "", false, nullptr, {"A-01", "A-02", "B-01", "Q'1", "R\"1"}},
      {"opened by a double-click, one match waits", "B-0", true, nullptr, {"B-01"}},
      {"a quote cannot end the literal", "' or '1'='1", false, nullptr, {}},
      {"nor can a doubled one", "'' or id like '%", false, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ids listed;
    bool waited = false;
    std::string answer = Choose(Parm(c.text, c.dbclicked), [&](w_selectspace& w) {
      EXPECT_EQ(w.sle_space->text(), c.text);
      listed = Listed(w);
    }, &waited);
    if (c.answered != nullptr) {
      EXPECT_FALSE(waited);
      EXPECT_EQ(answer, c.answered);
    } else {
      EXPECT_TRUE(waited);
      EXPECT_EQ(listed, c.listed);
      EXPECT_EQ(answer, "");  // closed with cb_close
    }
  }
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SelectSpaceTest, ADoubleClickOnASpaceAnswersItOutsideTheRowsNothing) {
  std::string answer = Choose(Parm("A-0"), [&](w_selectspace& w) {
    ASSERT_EQ(w.dw_list->RowCount(), 2);
    ui.ClickRow(*w.dw_list, 1);
    ui.ClickRow(*w.dw_list, 2);
    EXPECT_TRUE(w.dw_list->IsSelected(2));  // only the current row is highlighted
    EXPECT_FALSE(w.dw_list->IsSelected(1));
    ui.DoubleClickRow(*w.dw_list, 0);  // the header: nothing
    EXPECT_TRUE(w.is_open());
    ui.DoubleClickRow(*w.dw_list, 2);
    EXPECT_FALSE(w.is_open());
  });
  EXPECT_EQ(answer, "A-02");
}

TEST_F(SelectSpaceTest, TheQueryButtonRefillsButNeverAnswersByItself) {
  std::string answer = Choose(Parm("A-0"), [&](w_selectspace& w) {
    ui.TypeInto(*w.sle_space, "B-0");
    EXPECT_EQ(Listed(w), (Ids{"A-01", "A-02"}));  // typing alone starts no search
    ui.Click(*w.cb_query);
    EXPECT_EQ(Listed(w), Ids{"B-01"});
    EXPECT_TRUE(w.is_open());  // one match: still waits for a double-click
    ui.TypeInto(*w.sle_space, "' or '1'='1");
    ui.Click(*w.cb_query);
    EXPECT_TRUE(Listed(w).empty());
    ui.TypeInto(*w.sle_space, "Q'");
    ui.Click(*w.cb_query);
    ASSERT_EQ(Listed(w), Ids{"Q'1"});
    ui.DoubleClickRow(*w.dw_list, 1);
  });
  EXPECT_EQ(answer, "Q'1");
}

TEST_F(SelectSpaceTest, OpenedWithoutARecordItSearchesOnlyWhenAsked) {
  std::string answer = Choose(std::nullopt, [&](w_selectspace& w) {
    EXPECT_EQ(w.sle_space->text(), "");
    EXPECT_EQ(w.dw_list->RowCount(), 0);
    ui.TypeInto(*w.sle_space, "B");
    ui.Click(*w.cb_query);  // the transaction was given all the same
    EXPECT_EQ(Listed(w), Ids{"B-01"});
  });
  EXPECT_EQ(answer, "");
}

TEST_F(SelectSpaceTest, ClosingByTheCloseBoxAnswersNothing) {
  rt::ui::message().string_parm = "stale";
  ui.OnModal("w_selectspace", [&](rt::ui::Window& w) { ui.CloseByUser(w); });
  rt::ui::OpenWithParm("w_selectspace", std::any(Parm("A")));
  EXPECT_EQ(rt::ui::message().string_parm, "");
}

// With one space stored, a condition widened to every row would answer that space at once.
TEST_F(SelectSpaceTest, WithOneSpaceStoredOnlyAMatchingTextAnswersIt) {
  Exec("DELETE FROM c_space WHERE id <> 'B-01'");
  bool waited = false;
  EXPECT_EQ(Choose(Parm(""), [](w_selectspace&) {}, &waited), "B-01");
  EXPECT_FALSE(waited);
  for (const char* text : {"'", "x' or 'a' like '%", "\"", "') or ('1'='1"}) {
    SCOPED_TRACE(text);
    Ids listed{"unset"};
    EXPECT_EQ(Choose(Parm(text), [&](w_selectspace& w) { listed = Listed(w); }, &waited), "");
    EXPECT_TRUE(waited);
    EXPECT_TRUE(listed.empty());
  }
}

}  // namespace
