// platform/dataview/print_layout.cpp: lays a view's bands out on pages of positioned texts and lines.
//
// Header at the top of every page (its fields show row 1, the bill a freeform print layout is
// about), then detail bands, one per row, while they fit above the footer; the summary after the
// last row (on a new page when it does not fit); the footer at the foot of every page. Fields
// print what the clerk sees on screen: code texts, drop-down display columns, display formats.
#include "platform/dataview/print_layout.hpp"

#include <algorithm>

namespace rt {

namespace {

// View positions are in the runtime's layout units; a page is laid out in thousandths of an
// inch. One layout unit prints as two thousandths: the bill layout, about 5300 units wide, then
// fills a landscape A4 sheet, and a 10-point text fits the 60-unit rows it is given.
constexpr int kPageUnitsPerLayoutUnit = 2;
int P(int layout_units) { return layout_units * kPageUnitsPerLayoutUnit; }

class Layout {
 public:
  Layout(const DataView& view, PageModel& model) : view_(view), def_(view.def()), model_(model) {}

  void NewPage() {
    model_.pages.push_back(Page{static_cast<int>(model_.pages.size()) + 1, {}});
    first_row_on_page_ = 0;
    Emit(Band::Header, view_.RowCount() > 0 ? 1 : 0, top(), 0);
  }

  // Places the items of band `band` for `row` (0: no row) with the band's top at `y`.
  void Emit(Band band, long row, int y, long previous_row) {
    Page& page = model_.pages.back();
    const int m = P(def_.print.margin);
    for (const auto& t : def_.texts) {
      if (t.band != band || !Visible(t.name, t.visible, row)) continue;
      page.items.push_back(Text(t.geometry, m, y, t.text, t.font, t.alignment, t.border));
    }
    for (const auto& c : def_.columns) {
      if (c.band != band || !Visible(c.name, c.visible, row)) continue;
      std::string text = row > 0 ? view_.GetDisplayText(row, c.name) : "";
      // A repeated value is left out, except on the first row of a page.
      if (c.suppress && previous_row > 0 && view_.GetDisplayText(previous_row, c.name) == text) continue;
      page.items.push_back(Text(c.geometry, m, y, text, c.font, c.alignment, c.border));
    }
    for (const auto& c : def_.computes) {
      if (c.band != band || !Visible(c.name, c.visible, row)) continue;
      page.items.push_back(
          Text(c.geometry, m, y, view_.GetComputedText(c.name, row > 0 ? row : 1), c.font, c.alignment, c.border));
    }
    for (const auto& l : def_.lines) {
      if (l.band != band) continue;
      PageItem item;
      item.kind = PageItem::Kind::Line;
      item.x = m + P(l.x1);
      item.y = y + P(l.y1);
      item.width = P(l.x2 - l.x1);
      item.height = P(l.y2 - l.y1);
      page.items.push_back(item);
    }
  }

  void Run() {
    NewPage();
    int y = top() + P(def_.header_height);
    const int limit = model_.page_height - P(def_.print.margin) - P(def_.footer_height);
    const int detail = P(def_.detail_height);
    const long rows = view_.RowCount();
    for (long r = 1; r <= rows; ++r) {
      // A page takes at least one row, so a band taller than the page cannot loop forever.
      if (y + detail > limit && first_row_on_page_ != 0) {
        NewPage();
        y = top() + P(def_.header_height);
      }
      if (first_row_on_page_ == 0) first_row_on_page_ = r;
      Emit(Band::Detail, r, y, r > first_row_on_page_ ? r - 1 : 0);
      y += detail;
    }
    if (def_.summary_height > 0 || HasItems(Band::Summary)) {
      if (y + P(def_.summary_height) > limit && first_row_on_page_ != 0) {
        NewPage();
        y = top() + P(def_.header_height);
      }
      Emit(Band::Summary, rows, y, 0);
    }
    if (def_.footer_height > 0 || HasItems(Band::Footer)) {
      // Footers go on every page; Emit writes to the last page, so place them page by page.
      std::vector<Page> pages = std::move(model_.pages);
      model_.pages.clear();
      for (auto& page : pages) {
        model_.pages.push_back(std::move(page));
        Emit(Band::Footer, rows, limit, 0);
      }
    }
  }

 private:
  int top() const { return P(def_.print.margin); }

  bool HasItems(Band band) const {
    for (const auto& t : def_.texts)
      if (t.band == band) return true;
    for (const auto& c : def_.columns)
      if (c.band == band) return true;
    for (const auto& c : def_.computes)
      if (c.band == band) return true;
    for (const auto& l : def_.lines)
      if (l.band == band) return true;
    return false;
  }

  bool Visible(const std::string& name, bool fallback, long row) const {
    if (name.empty()) return fallback;
    auto v = view_.CellProperty(row > 0 ? row : 1, name, "visible");
    return v ? *v != 0 : fallback;
  }

  static PageItem Text(const Geometry& g, int m, int y, std::string text, const std::optional<Font>& font,
                       Align align, Border border) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.x = m + P(g.x);
    item.y = y + P(g.y);
    item.width = P(g.width);
    item.height = P(g.height);
    item.text = std::move(text);
    item.font = font.value_or(Font{});
    item.alignment = align;
    item.border = border;
    return item;
  }

  const DataView& view_;
  const ViewDef& def_;
  PageModel& model_;
  long first_row_on_page_ = 0;
};

// The width the layout's items need, margins on both sides included, in page units.
int LayoutWidth(const ViewDef& def) {
  int right = 0;
  auto reach = [&right](const Geometry& g, bool visible) {
    if (visible) right = std::max(right, g.x + g.width);
  };
  for (const auto& t : def.texts) reach(t.geometry, t.visible);
  for (const auto& c : def.columns) reach(c.geometry, c.visible);
  for (const auto& c : def.computes) reach(c.geometry, c.visible);
  for (const auto& l : def.lines) right = std::max({right, l.x1, l.x2});
  return P(right + 2 * def.print.margin);
}

}  // namespace

PageModel LayoutPages(const DataView& view, const std::string& orientation) {
  PageModel model;
  bool landscape;
  if (orientation == "landscape") {
    landscape = true;
  } else if (orientation == "portrait") {
    landscape = false;
  } else {
    std::string set = view.Describe("datawindow.print.orientation");  // 0, 1 landscape, 2 portrait
    landscape = set == "1" || (set == "0" && view.def().print.orientation == "landscape");
  }
  model.landscape = landscape;
  if (landscape) std::swap(model.page_width, model.page_height);
  // A layout wider than the paper is shrunk to the paper's width rather than cut off; it is laid
  // out on a page as much taller, so each sheet still fills with rows.
  const int paper_width = model.page_width, paper_height = model.page_height;
  const int width = LayoutWidth(view.def());
  if (width > paper_width) {
    model.scale = static_cast<double>(paper_width) / width;
    model.page_width = width;
    model.page_height = static_cast<int>(paper_height / model.scale);
  }
  Layout(view, model).Run();
  model.page_width = paper_width;
  model.page_height = paper_height;
  return model;
}

}  // namespace rt
