// host/frame/w_dw_print_preview.hpp: w_dw_print_preview, the print preview a printed layout's
// window extends (w_print_outstock gives dw_print its layout and retrieves it).
//
// Keeps the model of a preview: the pages laid out from dw_print (platform/dataview/
// print_layout.hpp), the page shown, the zoom and the orientation chosen with the three radio
// buttons. The front end draws the pages; printing and PDF go through print_service(). The pages
// are laid out again after every retrieve of dw_print, every orientation choice, and right
// before printing, so what is printed is what the view holds then. Changes no data.
#pragma once

#include <string>

#include "host/frame/print_service.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/window.hpp"

class w_dw_print_preview : public rt::ui::Window {
 public:
  explicit w_dw_print_preview(std::string class_name = "w_dw_print_preview");

  // ---- controls (borrowed: the window owns them) ----
  rt::ui::DataWindow* dw_print = nullptr;   // its view is a print layout
  rt::ui::GroupBox* gb_1 = nullptr;         // "打印方向"
  rt::ui::RadioButton* rb_1 = nullptr;      // "打印机缺省": the layout's own orientation
  rt::ui::RadioButton* rb_2 = nullptr;      // "横向打印"
  rt::ui::RadioButton* rb_3 = nullptr;      // "纵向打印"
  rt::ui::CommandButton* cb_prior = nullptr;   // "上一页"
  rt::ui::CommandButton* cb_next = nullptr;    // "下一页"
  rt::ui::CommandButton* cb_zoomin = nullptr;  // "放大"
  rt::ui::CommandButton* cb_zoomout = nullptr; // "缩小"
  rt::ui::CommandButton* cb_print = nullptr;   // "打印"
  rt::ui::CommandButton* cb_pdf = nullptr;     // "保存PDF"
  rt::ui::CommandButton* cb_close = nullptr;   // "关闭"
  rt::ui::StaticText* st_page = nullptr;       // "第 n 页 / 共 m 页  100%"

  static constexpr int kMinZoom = 25, kMaxZoom = 400, kZoomStep = 25;

  // "default", "landscape" or "portrait", from the radio buttons.
  std::string wf_orientation() const;
  // Lays the pages out again from dw_print; the page shown stays when it still exists.
  void wf_layout();
  const rt::PageModel& wf_pages() const { return pages_; }
  int wf_page() const { return page_; }       // 1-based; 0 while there is no page
  int wf_page_count() const { return static_cast<int>(pages_.pages.size()); }
  int wf_zoom() const { return zoom_; }       // percent
  void wf_set_zoom(int percent);              // kept within kMinZoom..kMaxZoom
  void wf_goto_page(int page);                // kept within the pages
  // Lays out, then sends to the print service. 1 printed; 0 cancelled or nothing to print; -1
  // failed (told to the clerk).
  int wf_print();
  // Lays out, then saves as PDF at `path` ("" : the window's open parameter, the bill id, or
  // else the layout's name, + ".pdf"). 1 saved; -1 failed (told to the clerk).
  int wf_save_pdf(const std::string& path = "");

  // Keeps the text parameter the window was opened with, for the PDF's file name.
  rt::ui::EventResult open() override;

 private:
  void ShowPage();
  rt::PageModel pages_;
  int page_ = 0;
  int zoom_ = 100;
  std::string parm_;
};
