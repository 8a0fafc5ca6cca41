// outbound/space/w_selectspace.hpp: w_selectspace "仓位选择", the modal dialog that completes a
// storage-space id from a typed part of it.
//
// Opened with a str_openparm by the bill windows' typed space entry; answers the chosen c_space
// id as a string, or nothing when closed without a choice. A single match is answered at once
// from open (unless opened by a double-click). The list is filled only through f_filter with a
// condition whose text part is a quoted literal, so typed quotes never change the condition.
// Reads master data only.
#pragma once

#include <string>

#include "outbound/common/records.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/tab.hpp"
#include "platform/ui/window.hpp"

class w_selectspace : public rt::ui::Window {
 public:
  w_selectspace();

  // ---- controls (borrowed: the window owns them), in the order the window creates them ----
  rt::ui::CommandButton* cb_close = nullptr;   // "关 闭": closes without an answer
  rt::ui::CommandButton* cb_query = nullptr;   // "查 询": fills the list again
  rt::ui::StaticText* st_space = nullptr;      // "仓位:"
  rt::ui::SingleLineEdit* sle_space = nullptr; // the search text
  rt::ui::Tab* tab_list = nullptr;
  rt::ui::TabPage* tabpage_list = nullptr;     // "仓位选择"
  rt::ui::DataWindow* dw_list = nullptr;       // dw_selectspace

  rt::ui::EventResult open() override;
  virtual rt::ui::EventResult cb_query_clicked();
  virtual rt::ui::EventResult cb_close_clicked();
  virtual rt::ui::EventResult dw_list_rowfocuschanged(long currentrow);
  virtual rt::ui::EventResult dw_list_doubleclicked(int xpos, int ypos, long row, rt::ui::Dwo dwo);

  // id like '%<sle_space>%', the text a literal with its quotes doubled; % and _ typed stay
  // wildcards.
  std::string wf_condition() const;

 private:
  long wf_fill_list();  // f_filter's answer
};
