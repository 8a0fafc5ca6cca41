// platform/dataview/print_layout.hpp: lays a print-layout view out into pages; drawing is desktop's.
//
// The header band repeats on every page, the detail band once per row, the summary after the last
// row, the footer at the foot of every page. Page positions are in thousandths of an inch from the
// page's top-left corner, margins included; a view's layout unit prints as two of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dataview/data_view.hpp"

namespace rt {

struct PageItem {
  enum class Kind { Text, Line } kind = Kind::Text;
  int x = 0, y = 0, width = 0, height = 0;  // a line runs from (x, y) to (x + width, y + height)
  std::string text;
  Font font;
  Align alignment = Align::Left;
  Border border = Border::None;
};

struct Page {
  int number = 1;
  std::vector<PageItem> items;
};

struct PageModel {
  int page_width = 8270, page_height = 11690;  // A4 portrait in layout units
  bool landscape = false;
  // Items are drawn at this scale: below 1 when the layout is wider than the paper, which then
  // holds it shrunk to its width (the items were laid out on a page 1/scale as large).
  double scale = 1.0;
  std::vector<Page> pages;
};

// orientation: "default" takes the view's own setting; "landscape" or "portrait" override it.
PageModel LayoutPages(const DataView& view, const std::string& orientation = "default");

}  // namespace rt
