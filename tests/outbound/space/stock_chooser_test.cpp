// tests/outbound/space/stock_chooser_test.cpp: the stock-on-space chooser on a small fixture of
// own, other-client and ownerless sections in two warehouses: what it lists and in which order,
// the marks, the warehouse drawn, the clicks on the list and the answer of the select button.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "outbound/space/w_space_select_outstock.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/message.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Logs the ancestor's plan calls the chooser makes, in order, with the timer's state.
class SpyChooser : public w_space_select_outstock {
 public:
  // Entries are added before the ancestor's method runs, so calls nested in one another appear in
  // the order they start. The click test compares the list without clearing it first, so opening
  // the chooser must log nothing.
  std::vector<std::string> calls;
  rt::ui::EventResult dw_select_warehouse_itemchanged(long row, rt::ui::Dwo dwo,
                                                      const std::string& data) override {
    calls.push_back("itemchanged " + std::to_string(row) + " " + dwo.name + " " + data);
    return w_space_select_outstock::dw_select_warehouse_itemchanged(row, dwo, data);
  }
  int wf_showstatus(const std::string& space_id) override {
    calls.push_back("showstatus " + space_id);
    return w_space_select_outstock::wf_showstatus(space_id);
  }
  int wf_setpoint(const std::string& space_id) override {
    // The timer is read before the ancestor's method runs, so the suffix tells the state in which
    // the chooser made the call.
    calls.push_back("setpoint " + space_id + (timer_interval() == 0 ? " (timer stopped)" : ""));
    return w_space_select_outstock::wf_setpoint(space_id);
  }
};

using Rows = std::vector<std::string>;

// Seeds two warehouses with stock that differs in owner, batch, spec and completeness, and opens
// the chooser on it. Section ownership decides the marks and the order, and the section's
// warehouse decides which plan is drawn, so changing one seeded row can shift the expectations of
// several tests.
class StockChooserTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    // The spy is registered under the chooser's own window name, so opening by that name builds a
    // SpyChooser, which the cast in Open relies on.
    Register<SpyChooser>("w_space_select_outstock");
    // W2 is inserted before W1, so drawing W1 when nothing is listed shows that the smallest id is
    // taken, not the first row inserted.
    Exec("INSERT INTO c_warehouse (id, name) VALUES ('W2', '二号库'), ('W1', '一号库')");
    // S1, S2: the consignee C1's; S3, S5: client C2's; S4: nobody's.
    Exec("INSERT INTO c_section (id, name, warehouse, customer) VALUES ('S1', 'a', 'W1', 'C1'),"
         " ('S2', 'b', 'W2', 'C1'), ('S3', 'c', 'W1', 'C2'), ('S4', 'd', 'W2', NULL), ('S5', 'e', 'W2', 'C2')");
    // X1 names section SX, which is not inserted, so its stock has no warehouse or owner to be
    // found through.
    Exec("INSERT INTO c_space (id, name, section_id) VALUES ('A1', 'a1', 'S1'), ('A2', 'a2', 'S1'),"
         " ('B1', 'b1', 'S2'), ('O1', 'o1', 'S3'), ('N1', 'n1', 'S4'), ('P1', 'p1', 'S5'),"
         " ('X1', 'x1', 'SX')");
    // Of the M1 records only six can be listed: A1, A2 with B01, B1, N1, O1 and P1. Batch XB01
    // holds B01 in its middle, so it shows that a batch is matched anywhere in the text. The
    // locked 4 and 2 on A2 leave 6 and 3 free.
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num,"
         " stock_weight, lock_num, lock_weight) VALUES"
         " ('A2', 'M1', 'B01', 'S-10', 'BOX', 10, 5, 4, 2),"
         " ('A1', 'M1', 'B02', 'S-20', 'BOX', 0, 0, 0, 0),"      // zero stock is listed
         " ('A1', 'M2', 'B01', 'S-10', 'CBM', 7, 1.5, 0, 0),"    // volume goods, another material
         " ('O1', 'M1', 'B01', 'S-10', 'BOX', 20, 10, 0, 0),"
         " ('P1', 'M1', 'B03', 'S-10', 'BOX', 30, 15, 0, 0),"
         " ('N1', 'M1', 'B01', 'S-10', 'BOX', 40, 20, 0, 0),"
         " ('B1', 'M1', 'XB01', 'S-10', 'BOX', 50, 25, 0, 0),"
         " ('X1', 'M1', 'B01', 'S-10', 'BOX', 1, 1, 0, 0),"      // its section does not exist
         " ('GONE', 'M1', 'B01', 'S-10', 'BOX', 1, 1, 0, 0),"    // its space does not exist
         " ('A2', 'M1', NULL, 'S-10', 'BOX', 1, 1, 0, 0),"       // null batch: never listed
         " ('A2', 'M1', 'B04', NULL, 'BOX', 1, 1, 0, 0)");       // null spec: never listed
  }

  // An empty batch or spec, the default, asks for any value.
  static str_materiel_customer Parm(const char* materiel, const char* customer,
                                    const char* batch = "", const char* spec = "") {
    return str_materiel_customer{materiel, customer, batch, spec};
  }
  // Opens the chooser; `script` acts while it waits and must leave it open or closed.
  std::optional<str_out_materiel_info> Open(std::optional<str_materiel_customer> parm,
                                            std::function<void(SpyChooser&)> script) {
    // The chooser is closed here only if the script left it open, because a successful select has
    // already closed it. When the chooser closes during its own opening, the script does not run
    // at all.
    ui.OnModal("w_space_select_outstock", [&](rt::ui::Window& w) {
      auto& chooser = dynamic_cast<SpyChooser&>(w);
      script(chooser);
      if (chooser.is_open()) ui.Click(*chooser.cb_close);
    });
    if (parm) {
      rt::ui::OpenWithParm("w_space_select_outstock", std::any(*parm));
    } else {
      rt::ui::Open("w_space_select_outstock");
    }
    // nullopt means that no stock record was answered; otherwise the record is copied out of the
    // message object.
    const auto* answer = rt::ui::RecordAs<str_out_materiel_info>(rt::ui::message().record_parm);
    if (answer == nullptr) return std::nullopt;
    return *answer;
  }
  // "space batch" per row, with "*" for a row marked "非优先".
  static std::vector<std::string> Listed(SpyChooser& w) {
    std::vector<std::string> rows;
    for (long r = 1; r <= w.dw_select_space->RowCount(); ++r) {
      rt::Value mark = w.dw_select_space->GetItem(r, "if_customer");
      // The mark must be null or exactly this text; anything else fails here, since the "*" alone
      // would hide a wrong wording.
      EXPECT_TRUE(mark.IsNull() || mark.ToText() == "非优先") << mark.ToText();
      rows.push_back(w.dw_select_space->GetItemString(r, "c_space_id") + " " +
                     w.dw_select_space->GetItemString(r, "b_stock_sum_batchno") +
                     (mark.IsNull() ? "" : " *"));
    }
    return rows;
  }
  // Returns the first row of the space. A missing space fails the test and gives 0, which counts
  // as outside the rows.
  static long RowOf(SpyChooser& w, const std::string& space) {
    for (long r = 1; r <= w.dw_select_space->RowCount(); ++r)
      if (w.dw_select_space->GetItemString(r, "c_space_id") == space) return r;
    ADD_FAILURE() << space << " not listed";
    return 0;
  }
  static std::string Text(const rt::Decimal& d) { return d.Normalized().ToString(); }
};

// Unmarked rows come first, then the marked ones, each group by space id. For consignee C2 the
// first row is N1, in ownerless section S4 of W2, so W2 is drawn although W1 has the smaller id.
// An empty list falls back to W1.
TEST_F(StockChooserTest, ListsTheMaterialsStockOwnFirstAndDrawsTheFirstRowsWarehouse) {
  struct Case {
    const char* name;
    str_materiel_customer parm;
    Rows rows;
    const char* warehouse;
  } cases[] = {
      {"every batch and spec, own and ownerless first", Parm("M1", "C1"),
       {"A1 B02", "A2 B01", "B1 XB01", "N1 B01", "O1 B01 *", "P1 B03 *"}, "W1"},
      {"a batch given as a part", Parm("M1", "C1", "B01"),
       {"A2 B01", "B1 XB01", "N1 B01", "O1 B01 *"}, "W1"},
      {"a spec given as a part", Parm("M1", "C1", "", "S-1"),
       {"A2 B01", "B1 XB01", "N1 B01", "O1 B01 *", "P1 B03 *"}, "W1"},
      {"an underscore is a wildcard", Parm("M1", "C1", "B_3"), {"P1 B03 *"}, "W2"},
      {"the other client's own stock first, though W1 is smaller", Parm("M1", "C2"),
       {"N1 B01", "O1 B01", "P1 B03", "A1 B02 *", "A2 B01 *", "B1 XB01 *"}, "W2"},
      {"a consignee owning no section", Parm("M1", "C9", "B03"), {"P1 B03 *"}, "W2"},
      {"no consignee marks no row", Parm("M1", ""),
       {"A1 B02", "A2 B01", "B1 XB01", "N1 B01", "O1 B01", "P1 B03"}, "W1"},
      {"nor does a blank one", Parm("M1", "  ", "B0"),
       {"A1 B02", "A2 B01", "B1 XB01", "N1 B01", "O1 B01", "P1 B03"}, "W1"},
      {"a material given as a part lists nothing", Parm("M", "C1"), {}, "W1"},
      {"no stock: the smallest warehouse", Parm("M9", "C2"), {}, "W1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.parm, [&](SpyChooser& w) {
      EXPECT_EQ(Listed(w), c.rows);
      // The remembered warehouse and the one shown in the selector are set separately and must
      // agree, or the next click would judge wrongly whether to switch.
      EXPECT_EQ(w.is_warehouse_id, c.warehouse);
      EXPECT_EQ(w.dw_select_warehouse->GetItemString(1, "id"), c.warehouse);
      EXPECT_FALSE(w.wf_plan().empty());
      EXPECT_EQ(w.is_materiel, c.parm.materiel);
      // The consignee is kept exactly as passed, so the blank one stays two blanks even though it
      // marks no row.
      EXPECT_EQ(w.is_customer, c.parm.customer);
      // No row counts as chosen after opening, even when the list is filled, so selecting needs a
      // click first.
      EXPECT_EQ(w.il_row, 0);
      EXPECT_TRUE(w.rb_1->checked());
    });
  }
  EXPECT_TRUE(ui.boxes().empty());
}

// A null batch or spec from a caller asks for any, as an empty one does.
TEST_F(StockChooserTest, ANullBatchOrSpecSelectsLikeAnEmptyOne) {
  Open(Parm("M1", "C1"), [&](SpyChooser& w) {
    Rows all = Listed(w);
    // The arguments go in the order material, consignee, batch, spec. Six rows is the full M1
    // list, the same as with empty texts.
    ASSERT_EQ(w.dw_select_space->Retrieve({S("M1"), S("C1"), Null(), Null()}), 6);
    EXPECT_EQ(Listed(w), all);
    EXPECT_EQ(w.dw_select_space->Retrieve({Null(), S("C1"), S(""), S("")}), 0);  // no material
  });
}

// batch_amount counts every stock record on the space and have_same_materiel those of the row's
// material. A1 holds one M1 and one M2 record, giving 2 and 1. A2 gives 3 and 3, because its
// records with a null batch or spec are counted although they are not listed.
TEST_F(StockChooserTest, CountsTheSpacesRecordsAndColoursThem) {
  Open(Parm("M1", "C1"), [&](SpyChooser& w) {
    struct Expect {
      const char* space;
      long batch_amount, have_same;
    } expected[] = {{"A1", 2, 1}, {"A2", 3, 3}, {"B1", 1, 1}, {"O1", 1, 1}};
    // Colours are packed as red + 256 * green + 65536 * blue, so 255 is pure red and the cyan has
    // red 128 with green and blue at 255, which makes 16777088.
    const long red = 255, cyan = 128 + 256 * 255 + 65536 * 255;
    for (const Expect& e : expected) {
      SCOPED_TRACE(e.space);
      long r = RowOf(w, e.space);
      EXPECT_EQ(w.dw_select_space->GetItem(r, "batch_amount").AsLong(), e.batch_amount);
      EXPECT_EQ(w.dw_select_space->GetItem(r, "have_same_materiel").AsLong(), e.have_same);
      const rt::DataView& view = w.dw_select_space->view();
      for (const char* column : {"c_space_id", "batch_amount", "c_section_id"})
        EXPECT_EQ(view.CellProperty(r, column, "color"), red) << column;
      EXPECT_EQ(view.CellProperty(r, "batch_amount", "background.color"), cyan);
    }
  });
}

TEST_F(StockChooserTest, ClicksSwitchTheWarehouseOnlyWhenNeededThenShowAndMarkTheSpace) {
  Open(Parm("M1", "C1"), [&](SpyChooser& w) {
    ASSERT_EQ(w.is_warehouse_id, "W1");
    // A2 belongs to S1 in W1, which is already drawn, so no itemchanged call may appear in the
    // log.
    ui.ClickRow(*w.dw_select_space, RowOf(w, "A2"));  // W1, drawn: the selector is not touched
    EXPECT_EQ(w.calls, (Rows{"showstatus A2", "setpoint A2 (timer stopped)"}));
    EXPECT_EQ(w.sle_id->text(), "A2");
    EXPECT_EQ(w.il_row, RowOf(w, "A2"));

    w.calls.clear();
    // B1 belongs to S2 in W2. The plan has to change first, since the W1 plan has no place B1 to
    // mark.
    ui.ClickRow(*w.dw_select_space, RowOf(w, "B1"));  // W2: switched before status and mark
    EXPECT_EQ(w.calls, (Rows{"itemchanged 1 id W2", "showstatus B1", "setpoint B1 (timer stopped)"}));
    EXPECT_EQ(w.is_warehouse_id, "W2");
    EXPECT_EQ(w.dw_select_warehouse->GetItemString(1, "id"), "W2");
    bool marked = false;
    // The mark is looked up in the plan as it stands after the switch, which proves that redrawing
    // did not lose it.
    for (const auto& place : w.wf_plan()) marked = marked || (place.id == "B1" && place.marked);
    EXPECT_TRUE(marked);

    w.calls.clear();
    // The space text keeps B1 while il_row falls back to 0, so the select below is refused
    // although a space is still shown.
    ui.ClickRow(*w.dw_select_space, 0);  // outside the rows: only the row is forgotten
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(w.il_row, 0);
    EXPECT_EQ(w.sle_id->text(), "B1");
    ui.ExpectBox("请选择仓位上的物料", 1);
    ui.Click(*w.cb_1);
    EXPECT_TRUE(w.is_open());

    // Another strategy option unchecks the first and changes nothing else.
    Rows before = Listed(w);
    ui.Click(*w.rb_3);
    EXPECT_TRUE(w.rb_3->checked());
    EXPECT_FALSE(w.rb_1->checked());
    EXPECT_EQ(Listed(w), before);
    EXPECT_EQ(w.il_row, 0);
  });
}

// Selecting needs both a clicked row and a shown space. Each refusal is reached with the other
// condition met, so dropping either check would let one of the clicks close the window.
TEST_F(StockChooserTest, SelectRefusesWithoutASpaceOrARow) {
  Open(Parm("M1", "C1"), [&](SpyChooser& w) {
    w.sle_id->SetText("A1");  // a space shown, no row clicked since opening
    ui.ExpectBox("请选择仓位上的物料", 1);
    ui.Click(*w.cb_1);
    EXPECT_TRUE(w.is_open());
    ui.ClickRow(*w.dw_select_space, 1);
    w.sle_id->SetText("");  // a row clicked, no space shown
    ui.ExpectBox("请选择仓位上的物料", 1);
    ui.Click(*w.cb_1);
    EXPECT_TRUE(w.is_open());
  });
  // The same text twice, one box for each refused click.
  EXPECT_EQ(ui.BoxTexts(), (Rows{"请选择仓位上的物料", "请选择仓位上的物料"}));
}

TEST_F(StockChooserTest, SelectAnswersTheLastClickedRowWithItsFreePart) {
  std::optional<str_out_materiel_info> answer = Open(Parm("M1", "C1"), [&](SpyChooser& w) {
    // Two rows are clicked so that the answer can show that the later one, A2, replaces O1.
    ui.ClickRow(*w.dw_select_space, RowOf(w, "O1"));
    ui.ClickRow(*w.dw_select_space, RowOf(w, "A2"));
    // Clicking the plan changes the shown space but not il_row, and the answer is built from the
    // row. It therefore names A2 while sle_id reads A1.
    w.wf_click_space("A1");  // the plan clicked since: the answer keeps the row's space
    ASSERT_EQ(w.sle_id->text(), "A1");
    ui.Click(*w.cb_1);
    EXPECT_FALSE(w.is_open());
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->space_id, "A2");
  EXPECT_EQ(answer->batchno, "B01");
  EXPECT_EQ(answer->spec, "S-10");
  EXPECT_EQ(answer->unit_id, "BOX");
  EXPECT_EQ(Text(answer->amount), "10");
  EXPECT_EQ(Text(answer->weight), "5");
  // The free part is stock less locked: 10 - 4 = 6 for the amount and 5 - 2 = 3 for the weight.
  EXPECT_EQ(Text(answer->free_amount), "6");
  EXPECT_EQ(Text(answer->free_weight), "3");

  // Goods charged by volume: weight carries the volume in stock.
  answer = Open(Parm("M2", "C1"), [&](SpyChooser& w) {
    // Only A1 holds M2, so its record is row 1.
    ui.ClickRow(*w.dw_select_space, 1);
    ui.Click(*w.cb_1);
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->unit_id, "CBM");
  // The 1.5 comes from stock_weight of the CBM record, not from its stock_num of 7.
  EXPECT_EQ(Text(answer->weight), "1.5");
}

TEST_F(StockChooserTest, ClosedWithoutSelectOrOpenedWithoutARecordItAnswersNothing) {
  // A row is clicked before the window is closed, so this shows that a click alone leaves no
  // answer behind.
  EXPECT_FALSE(Open(Parm("M1", "C1"), [&](SpyChooser& w) {
    ui.ClickRow(*w.dw_select_space, 1);
    ui.CloseByUser(w);
  }).has_value());
  bool waited = false;
  // The script only sets a flag, so the flag tells whether the chooser ever reached its modal
  // wait.
  EXPECT_FALSE(Open(std::nullopt, [&](SpyChooser&) { waited = true; }).has_value());
  EXPECT_FALSE(waited) << "without a record the chooser closes from its open";
  EXPECT_FALSE(rt::ui::message().record_parm.has_value());
  EXPECT_TRUE(ui.boxes().empty());
}

// Every b_stock_sum read of the list, its per-row counts included, goes through an index.
TEST_F(StockChooserTest, TheListReadsStockThroughItsIndexes) {
  WMS_SQLITE_ONLY("reads SQLite's query plan");
  // The select is taken from the registered definition, so the plan belongs to the statement the
  // list really runs, and a change to the definition is checked here too.
  auto def = rt::DefinitionRegistry::Instance().Get("d_space_select_outstock");
  std::vector<std::vector<rt::Value>> plan;
  // SQLite answers a plan line as three numbers followed by the description, hence the column
  // types and the use of line[3] below. The parameters follow the same order as in Retrieve.
  ASSERT_EQ(sqlca.Query("EXPLAIN QUERY PLAN " + def->select, {S("M1"), S("C1"), S(""), S("")},
                        {{rt::Type::Long}, {rt::Type::Long}, {rt::Type::Long}, {rt::Type::String}},
                        plan),
            0)
      << sqlca.SQLErrText;
  std::string text;
  for (const auto& line : plan) text += line[3].ToText() + "\n";
  // A scan along an index would begin with the same words, so this demands a search by key and not
  // merely the use of some index.
  EXPECT_EQ(text.find("SCAN b_stock_sum"), std::string::npos) << text;
  // SQLite names a table by its alias in the plan, so reads under the name on_space need a check
  // of their own.
  EXPECT_EQ(text.find("SCAN on_space"), std::string::npos) << text;
  // The two index names must appear as well, because an empty plan text would pass the checks for
  // missing scans.
  EXPECT_NE(text.find("b_stock_sum_materiel_code"), std::string::npos) << text;
  EXPECT_NE(text.find("b_stock_sum_space_id"), std::string::npos) << text;
}

}  // namespace
