// host/frame/w_warehouse_graphics_father.cpp: the floor plan's model, read with bound selects.
#include "host/frame/w_warehouse_graphics_father.hpp"

#include "platform/dataview/definition.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

// The selector is the window's own one-row form, so its definition lives with the window.
const char* const kSelectorView = R"toml(
name = "w_warehouse_graphics_father.dw_select_warehouse"
style = "freeform"
select = "SELECT id FROM c_warehouse WHERE 1 = 0"

[[columns]]
name = "id"
dbname = "id"
type = "char(10)"
label = "仓库"
edit = "dddw"
dddw = { view = "dddw_warehouse", display = "name", data = "id" }
tab = 10
x = 9
y = 8
width = 800
height = 76
)toml";

// A null column reads as zero, so a space without coordinates is placed at 0, 0 and a null
// quantity counts as no stock.
rt::Decimal Dec(const rt::Value& v) { return v.IsNull() ? rt::Decimal() : v.AsDecimal(); }

}  // namespace

w_warehouse_graphics_father::w_warehouse_graphics_father(std::string class_name)
    : rt::ui::Window(std::move(class_name)) {
  SetTitle("库位图");
  SetModal(true);
  // Everything of the plan lies above y 1750: a derived window puts its own controls below
  // (the stock chooser's list) and sets its own height.
  SetGeometry(0, 0, 3600, 1860);
  dw_select_warehouse = &Add<rt::ui::DataWindow>("dw_select_warehouse");
  dw_select_warehouse->SetGeometry(9, 16, 900, 100);
  // The view's select matches no row (WHERE 1 = 0), so the selector's single row comes from
  // InsertRow, not from a retrieve. Parsing the text here means the control has its columns before
  // open() or wf_draw_warehouse touches them.
  dw_select_warehouse->SetDataObject(
      rt::DefinitionRegistry::ParseText(kSelectorView, "w_warehouse_graphics_father"));
  sle_id = &Add<rt::ui::SingleLineEdit>("sle_id");
  sle_id->SetGeometry(950, 24, 500, 84);
  sle_id->SetLimit(20);
  cb_1 = &Add<rt::ui::CommandButton>("cb_1");
  cb_1->SetText("选择");
  cb_1->SetGeometry(1500, 20, 300, 92);
  cb_close = &Add<rt::ui::CommandButton>("cb_close");
  cb_close->SetText("关闭");
  cb_close->SetGeometry(1830, 20, 300, 92);
  cb_close->on.clicked = [this]() -> EventResult {
    rt::ui::Close(*this);
    return 0;
  };
  st_status = &Add<rt::ui::StaticText>("st_status");
  st_status->SetGeometry(9, 1400, 3550, 340);
  // The handler goes through the virtual method, so a derived window changes what a choice does by
  // overriding it and need not replace this handler.
  dw_select_warehouse->on.itemchanged = [this](long r, rt::ui::Dwo d, const std::string& s) {
    return dw_select_warehouse_itemchanged(r, d, s);
  };
}

EventResult w_warehouse_graphics_father::open() {
  dw_select_warehouse->SetTransObject(sqlca);
  // wf_draw_warehouse makes the same check, so the selector ends up with one row whichever of the
  // two runs first.
  if (dw_select_warehouse->RowCount() < 1) dw_select_warehouse->InsertRow(0);
  return {};
}

EventResult w_warehouse_graphics_father::timer() {
  ib_blink = !ib_blink;
  return {};
}

EventResult w_warehouse_graphics_father::dw_select_warehouse_itemchanged(long row, rt::ui::Dwo dwo,
                                                                         const std::string& data) {
  // The new value comes from the event's argument, and wf_draw_warehouse writes it into the row
  // itself. Its result is dropped: the event answers 0 even when the read failed.
  if (row == 1 && dwo.name == "id") wf_draw_warehouse(data);
  return 0;
}

long w_warehouse_graphics_father::wf_draw_warehouse(const std::string& warehouse_id) {
  // Cleared before the read, so a failure cannot leave the previous warehouse's spaces under the
  // new id. Any mark goes with the old entries, and wf_setpoint has to be called again after a
  // redraw.
  plan_.clear();
  is_warehouse_id = warehouse_id;
  if (dw_select_warehouse->RowCount() < 1) dw_select_warehouse->InsertRow(0);
  dw_select_warehouse->SetItem(1, "id", rt::Value::FromString(warehouse_id));
  const rt::ColumnType text{rt::Type::String}, dec2{rt::Type::Decimal, 0, 2},
      dec4{rt::Type::Decimal, 0, 4};
  std::vector<std::vector<rt::Value>> rows;
  // The stock is summed in a subquery instead of a join, so a space holding several batches still
  // gives one row; COALESCE turns no stock rows into 0. The result types must stay in the order of
  // the eight selected columns, since the loop below reads them by position.
  int rc = sqlca.Query(
      "SELECT c_space.id, c_space.name, c_space.xpos, c_space.ypos, c_space.length,"
      "       c_space.width, c_space.if_lock,"
      "       (SELECT COALESCE(SUM(stock_num), 0) FROM b_stock_sum"
      "         WHERE b_stock_sum.space_id = c_space.id)"
      "  FROM c_space JOIN c_section ON c_space.section_id = c_section.id"
      " WHERE c_section.warehouse = ?"
      " ORDER BY c_space.id",
      {rt::Value::FromString(warehouse_id)}, {text, text, dec2, dec2, dec2, dec2, text, dec4},
      rows);
  if (rc < 0) {
    // The emptied plan is announced too, so the front end does not go on showing the old one.
    Notify(rt::ui::Change::Content);
    return -1;
  }
  for (const auto& r : rows) {
    // The order follows SpacePlace's fields: c_space.length becomes the drawn width and
    // c_space.width the height, so length 6 and width 2 give a box 6 wide and 2 high. Status and
    // mark keep their defaults, Empty and false.
    SpacePlace place{r[0].ToText(), r[1].ToText(), Dec(r[2]), Dec(r[3]), Dec(r[4]), Dec(r[5])};
    // The lock is tested first and hides the stock: a locked space holding 12.5 is Locked, not
    // Stocked. An unlocked one whose sum is zero or negative stays Empty.
    if (r[6].ToText() == "1") {
      place.status = SpaceStatus::Locked;
    } else if (Dec(r[7]) > rt::Decimal()) {
      place.status = SpaceStatus::Stocked;
    }
    plan_.push_back(place);
  }
  Notify(rt::ui::Change::Content);
  return static_cast<long>(plan_.size());
}

// Reads the database afresh instead of using plan_, so it also answers for a space outside the
// drawn warehouse.
int w_warehouse_graphics_father::wf_showstatus(const std::string& space_id) {
  const rt::ColumnType text{rt::Type::String}, dec4{rt::Type::Decimal, 0, 4};
  std::vector<std::vector<rt::Value>> space;
  // A failed read shows as a space that is not there: the text is all this step shows.
  (void)sqlca.Query("SELECT name, if_lock FROM c_space WHERE id = ?", {rt::Value::FromString(space_id)},
              {text, text}, space);
  if (space.empty()) {
    st_status->SetText("库位" + space_id + "不存在");
    return -1;
  }
  std::string status = "库位 " + space_id + " " + space[0][0].ToText() +
                       (space[0][1].ToText() == "1" ? " (已锁定)" : " (未锁定)");
  std::vector<std::vector<rt::Value>> stock;
  (void)sqlca.Query(
      "SELECT materiel_code, batchno, stock_num, lock_num FROM b_stock_sum WHERE space_id = ?"
      " ORDER BY materiel_code, batchno",
      {rt::Value::FromString(space_id)}, {text, text, dec4, dec4}, stock);
  if (stock.empty()) status += "\n无库存";
  for (const auto& r : stock) {
    status += "\n物料 " + r[0].ToText() + " 批号 " + r[1].ToText() + " 库存 " +
              Dec(r[2]).Normalized().ToString() + " 锁定 " + Dec(r[3]).Normalized().ToString();
  }
  st_status->SetText(status);
  return 1;
}

int w_warehouse_graphics_father::wf_setpoint(const std::string& space_id) {
  // The space is the one chosen even when the plan drawn does not hold it (a stock row whose
  // warehouse is unknown), so sle_id names it; only a space on the plan can be marked.
  sle_id->SetText(space_id);
  bool found = false;
  for (SpacePlace& place : plan_) {
    // Assigned for every place, not just the match, which is what removes an earlier mark. An id
    // that is not on the plan therefore leaves nothing marked.
    place.marked = place.id == space_id;
    found = found || place.marked;
  }
  Notify(rt::ui::Change::Content);
  if (!found) return -1;
  // Starting from true highlights the mark at once; timer() then turns it off at 0.5 s and on
  // again at 1 s.
  ib_blink = true;
  Timer(0.5);
  return 1;
}

void w_warehouse_graphics_father::wf_click_space(const std::string& space_id) {
  // Both calls are virtual, so derived versions take part. The status is read only for a space
  // that could be marked.
  if (wf_setpoint(space_id) == 1) wf_showstatus(space_id);
}
