// host/frame/w_bill.hpp: w_bill, the bill-window frame every outbound workflow window extends.
//
// Holds what every bill window shares: the list page (dw_list1) and the detail page (dw_list2
// showing dw_list1's rows, the head dw_head, the lines dw_detail), the toolbar ole_1, the status
// text st_1, the flags, and the add / save / delete / query commands. It knows no outbound
// window: derived windows give the four controls their views and override the virtual events,
// calling w_bill's first. Saves and deletions end their own transaction (COMMIT on success,
// ROLLBACK and a report otherwise); nothing else here ends one.
#pragma once

#include <string>
#include <vector>

#include "platform/value/value.hpp"

#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/tab.hpp"
#include "platform/ui/toolbar.hpp"
#include "platform/ui/window.hpp"

class w_bill : public rt::ui::Window {
 public:
  explicit w_bill(std::string class_name = "w_bill");

  // ---- controls (borrowed: the window's control tree owns them) ----
  rt::ui::Toolbar* ole_1 = nullptr;       // band "toolbar": btadd btdelete btsave btquery btnext
                                // btconfirm btblankout btprint btclose
  rt::ui::StaticText* st_1 = nullptr;     // the frame's status text ("保存成功")
  rt::ui::Tab* tab_1 = nullptr;
  rt::ui::TabPage* tabpage_1 = nullptr;   // "列表"
  rt::ui::TabPage* tabpage_2 = nullptr;   // "明细"
  rt::ui::DataWindow* dw_list1 = nullptr;
  rt::ui::DataWindow* dw_list2 = nullptr;  // shares dw_list1's rows from open on
  rt::ui::DataWindow* dw_head = nullptr;
  rt::ui::DataWindow* dw_detail = nullptr;

  // ---- instance variables ----
  bool ib_save_success = false;  // the last ue_save stored head and lines and committed
  int ii_currentdw = 1;          // the part in use: 1 the lists, 3 the head, 2 the lines
  std::string is_print_window;   // the print preview ue_print opens; empty: the tool is off

  // Hides a result st_1 shows ("保存成功") once the clerk edits (edited) or another bill is
  // shown: it speaks of the bill as it was saved.
  void wf_clear_result(bool edited);
  // The last ue_add started a new bill (false when it added a line, or the clerk kept the
  // unsaved bill shown); a window's ue_add reads it after the frame's.
  bool ib_new_bill = false;
  bool ib_edit_detail = true;    // the frame's; windows set it, the frame reads nothing of it

  // ---- window events ----
  // Binds dw_list1, dw_list2, dw_head and dw_detail to sqlca and lets dw_list2 show dw_list1's
  // rows. Derived windows set the views in their constructors, before this runs.
  rt::ui::EventResult open() override;
  // A window larger than it opened stretches the tab, its pages, the lists and the lines by
  // what it grew (the head only in width); at its own size they are as the window placed them.
  rt::ui::EventResult resize(int sizetype, int newwidth, int newheight) override;

  // ---- user events (also reached by name: TriggerEvent("ue_save")) ----
  // Starts a new bill (a new head row, detail page shown, head current) or, while the lines are
  // current and a head row exists, appends a new line. Starting a new bill over unsaved changes
  // asks first (f_get_dw_status) and does nothing on no.
  virtual void ue_add();
  // Accepts the pending edits, asks ue_save_before (only 1 goes on), stores dw_head then
  // dw_detail and commits (host::CommitViews). Refused or failed: ROLLBACK, ib_save_success
  // false; a failed store or commit is reported with the database's text. Success:
  // ib_save_success true, st_1 "保存成功". The whole save runs in a host::HeldMessages scope:
  // every OK box shown while its transaction is open (ue_save_before's refusals, f_checknull)
  // appears after the ROLLBACK or COMMIT, in its order; questions must come before it opens.
  virtual void ue_save();
  virtual long ue_save_before() { return 1; }  // 1 go on, 0 refuse
  // Lines current: deletes the current line after "确定要删除吗?" and saves the bill through
  // ue_save (so the window's checks run). Head or list current: deletes the whole bill shown,
  // stores and commits, then retrieves the list again. ue_delete_before runs after the question
  // and before anything is deleted.
  virtual void ue_delete();
  // 0 refuses the deletion; 1 or an answer without a value (a window that guards only the head)
  // lets it go on.
  virtual rt::ui::EventResult ue_delete_before() { return 1; }
  virtual void ue_query();  // retrieves dw_list1 again
  // Retrieves dw_list1 again and makes the row of `billid` current in both lists (dw_list2's
  // row change loads it), wherever the list's order puts it; a bill no longer listed leaves the
  // lists where the retrieve put them. Call it after a save that retrieves the list.
  void wf_retrieve_list(const rt::Value& billid);
  // Opens is_print_window, the print preview of the bill shown, with the head's billid: the bill
  // as stored, in the printed layout. Nothing without a head row or a preview named.
  virtual void ue_print();
  virtual void ue_next() {}
  virtual void ue_blankout() {}
  virtual void ue_confirm() {}
  // The close tool: asks before dropping unsaved changes (f_get_dw_status), then closes.
  virtual void ue_close();

  // Switches the toolbar's save tool on.
  void wf_enable_save();

  // ---- control events (the frame's own scripts; overrides call them first) ----
  virtual rt::ui::EventResult dw_list1_retrieveend(rt::RetrieveCount rowcount) { return 0; }
  // Choosing a bill in the list page's list moves dw_list2 there, which loads it, so the head
  // always shows the bill the list points at and a delete takes that bill. When the load is
  // refused (the clerk keeps unsaved changes) the list stays where it was (answers 1).
  virtual rt::ui::EventResult dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo);
  virtual rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) { return 0; }
  // A change to the head or the lines makes the bill savable again (a container save in the
  // middle of a save switches "btsave" off).
  virtual rt::ui::EventResult dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                                  const std::string& data) {
    wf_enable_save();
    return 0;
  }
  virtual rt::ui::EventResult dw_head_editchanged(long row, rt::ui::Dwo dwo,
                                                  const std::string& data) { return 0; }
  virtual rt::ui::EventResult dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                                    const std::string& data) {
    wf_enable_save();
    return 0;
  }
  virtual rt::ui::EventResult dw_detail_rowfocuschanged(long currentrow) { return 0; }
  virtual rt::ui::EventResult dw_detail_clicked(int xpos, int ypos, long row,
                                                rt::ui::Dwo dwo) { return 0; }
  virtual rt::ui::EventResult dw_detail_doubleclicked(int xpos, int ypos, long row,
                                                      rt::ui::Dwo dwo) { return 0; }
  virtual rt::ui::EventResult dw_detail_rbuttondown(int xpos, int ypos, long row,
                                                    rt::ui::Dwo dwo) { return 0; }
  virtual rt::ui::EventResult dw_detail_key(int key, int keyflags) { return 0; }
  // Focus keeps ii_currentdw: the lists 1, the head 3, the lines 2.
  virtual rt::ui::EventResult dw_list1_getfocus();
  virtual rt::ui::EventResult dw_list2_getfocus();
  virtual rt::ui::EventResult dw_head_getfocus();
  virtual rt::ui::EventResult dw_detail_getfocus();

 protected:
  // Steps of the commands, named for what they do.
  void wf_new_bill();
  void wf_new_line();
  int wf_delete_bill();  // 1 stored and committed; -1 rolled back and reported

 private:
  void WireEvents();
  std::string is_result_bill_;  // the bill st_1's result speaks of
  struct Placed {
    rt::ui::Control* control;
    int width, height;
    bool wide, tall;  // follows the window's growth in width, in height
  };
  std::vector<Placed> placed_;  // as open found them
  int own_width_ = 0, own_height_ = 0;
};
