// host/frame/w_dw_print_preview.cpp: the print preview's controls and its page model.
#include "host/frame/w_dw_print_preview.hpp"

#include <algorithm>

#include "host/functions/globals.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

// Lays out the rows of dw_print as pages and lets the clerk leaf through, zoom, print or save
// them. wf_layout rebuilds pages_ from the view and the chosen orientation; leafing and zooming
// only change page_ and zoom_, and all three end in ShowPage, which brings the status text and the
// leaf buttons in line. Printing and PDF lay out once more and pass pages_ to print_service().
// open keeps the window's text parameter, which wf_save_pdf later uses as a file name.
w_dw_print_preview::w_dw_print_preview(std::string class_name)
    : rt::ui::Window(std::move(class_name)) {
  SetTitle("打印预览");
  SetGeometry(0, 0, 4183, 2520);
  gb_1 = &Add<rt::ui::GroupBox>("gb_1");
  gb_1->SetText("打印方向");
  gb_1->SetGeometry(9, 0, 1300, 200);
  rb_1 = &gb_1->Add<rt::ui::RadioButton>("rb_1");
  rb_1->SetText("打印机缺省");
  rb_1->SetGeometry(30, 80, 400, 80);
  rb_2 = &gb_1->Add<rt::ui::RadioButton>("rb_2");
  rb_2->SetText("横向打印");
  rb_2->SetGeometry(450, 80, 380, 80);
  rb_3 = &gb_1->Add<rt::ui::RadioButton>("rb_3");
  rb_3->SetText("纵向打印");
  rb_3->SetGeometry(860, 80, 380, 80);
  rb_1->SetChecked(true);

  // Pairs each button with the address of its member pointer, so one loop creates, labels, places
  // and assigns them all.
  const struct {
    rt::ui::CommandButton** member;
    const char *name, *text;
  } buttons[] = {
      {&cb_prior, "cb_prior", "上一页"}, {&cb_next, "cb_next", "下一页"},
      {&cb_zoomin, "cb_zoomin", "放大"}, {&cb_zoomout, "cb_zoomout", "缩小"},
      {&cb_print, "cb_print", "打印"},   {&cb_pdf, "cb_pdf", "保存PDF"},
      {&cb_close, "cb_close", "关闭"},
  };
  int x = 1340;
  for (const auto& b : buttons) {
    *b.member = &Add<rt::ui::CommandButton>(b.name);
    (*b.member)->SetText(b.text);
    (*b.member)->SetGeometry(x, 80, 300, 92);
    // 300 wide plus a gap of 20. After seven buttons x is 1340 + 7 * 320 = 3580, where st_page
    // starts.
    x += 320;
  }
  st_page = &Add<rt::ui::StaticText>("st_page");
  st_page->SetGeometry(x, 96, 700, 64);
  dw_print = &Add<rt::ui::DataWindow>("dw_print");
  dw_print->SetGeometry(9, 220, 4150, 2200);

  // One handler serves all three, since wf_layout reads the choice back from the buttons.
  for (rt::ui::RadioButton* rb : {rb_1, rb_2, rb_3}) {
    rb->on.clicked = [this]() -> EventResult {
      wf_layout();
      return 0;
    };
  }
  cb_prior->on.clicked = [this]() -> EventResult { wf_goto_page(page_ - 1); return 0; };
  cb_next->on.clicked = [this]() -> EventResult { wf_goto_page(page_ + 1); return 0; };
  cb_zoomin->on.clicked = [this]() -> EventResult { wf_set_zoom(zoom_ + kZoomStep); return 0; };
  cb_zoomout->on.clicked = [this]() -> EventResult { wf_set_zoom(zoom_ - kZoomStep); return 0; };
  cb_print->on.clicked = [this]() -> EventResult { wf_print(); return 0; };
  cb_pdf->on.clicked = [this]() -> EventResult { wf_save_pdf(); return 0; };
  cb_close->on.clicked = [this]() -> EventResult { rt::ui::Close(*this); return 0; };
  // A derived window only has to retrieve dw_print; the pages follow from here.
  dw_print->on.retrieveend = [this](long) -> EventResult { wf_layout(); return 0; };
  ShowPage();
}

std::string w_dw_print_preview::wf_orientation() const {
  if (rb_2->checked()) return "landscape";
  if (rb_3->checked()) return "portrait";
  return "default";
}

void w_dw_print_preview::wf_layout() {
  pages_ = dw_print->HasView() ? rt::LayoutPages(dw_print->view(), wf_orientation())
                               : rt::PageModel{};
  int count = wf_page_count();
  // Page 5 of a layout that shrank to 3 pages becomes 3; page 0, from a time without pages,
  // becomes 1 once there are some.
  page_ = count == 0 ? 0 : std::clamp(page_ < 1 ? 1 : page_, 1, count);
  ShowPage();
}

void w_dw_print_preview::wf_set_zoom(int percent) {
  // The buttons pass unchecked values: zooming out at 25 asks for 0 and stays at 25.
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  ShowPage();
}

void w_dw_print_preview::wf_goto_page(int page) {
  int count = wf_page_count();
  // Leaves page_ at 0; clamping to 1..0 would have no valid range.
  if (count == 0) return;
  page_ = std::clamp(page, 1, count);
  ShowPage();
}

void w_dw_print_preview::ShowPage() {
  st_page->SetText("第 " + std::to_string(page_) + " 页 / 共 " +
                   std::to_string(wf_page_count()) + " 页  " + std::to_string(zoom_) + "%");
  // Without pages both tests fail (0 > 1, 0 < 0), so both buttons are off.
  cb_prior->SetEnabled(page_ > 1);
  cb_next->SetEnabled(page_ < wf_page_count());
}

int w_dw_print_preview::wf_print() {
  wf_layout();
  // An empty layout counts as nothing to print and never reaches the service.
  if (pages_.pages.empty()) return 0;
  int rc = print_service().Print(pages_);
  if (rc < 0) f_box("打印失败!");
  return rc < 0 ? -1 : rc;
}

EventResult w_dw_print_preview::open() {
  Window::open();
  parm_ = rt::ui::message().string_parm;
  // For an empty or all-blank parameter find_last_not_of gives npos, and npos + 1 wraps to 0, so
  // the whole text is erased. "A12  " becomes "A12".
  parm_.erase(parm_.find_last_not_of(' ') + 1);  // a char column's padding
  return {};
}

int w_dw_print_preview::wf_save_pdf(const std::string& path) {
  wf_layout();
  std::string file = path;
  if (file.empty()) {
    // Only a plain name is proposed: a parameter holding a path must not choose the folder.
    std::string name = parm_.find_first_of("/\\") == std::string::npos ? parm_ : std::string();
    // Reached for an empty parameter and for one such as "A/12", dropped above; the layout's name
    // then serves. A path given by the caller is used as it is, with no ".pdf" added.
    if (name.empty()) name = dw_print->HasView() ? dw_print->dataobject() : std::string("print");
    file = name + ".pdf";
  }
  int rc = print_service().SavePdf(pages_, file);
  if (rc < 0) {
    f_box("PDF文件保存失败: " + file);
    return -1;
  }
  return rc;
}
