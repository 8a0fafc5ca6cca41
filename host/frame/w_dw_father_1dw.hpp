// host/frame/w_dw_father_1dw.hpp: w_dw_father_1dw, the single-view frame (the weight-memo window's
// ancestor): one data-view control dw_data, a row indicator st_vrow and the toolbar ole_1.
//
// Its commands work on dw_data alone and end their own transaction: COMMIT when the store
// succeeded, ROLLBACK and a report otherwise. A derived window that keeps more views replaces
// ue_add, ue_delete and ue_save, and runs open, ue_query and ue_save_before first.
#pragma once

#include <string>

#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/toolbar.hpp"
#include "platform/ui/window.hpp"

class w_dw_father_1dw : public rt::ui::Window {
 public:
  explicit w_dw_father_1dw(std::string class_name = "w_dw_father_1dw");

  // ---- controls (borrowed: the window owns them) ----
  rt::ui::Toolbar* ole_1 = nullptr;  // band "toolbar": btadd btdelete btsave btquery btclose
  rt::ui::DataWindow* dw_data = nullptr;
  rt::ui::StaticText* st_vrow = nullptr;  // "第 n 行 / 共 m 行" of dw_data

  bool ib_save_success = false;  // the last save stored and committed
  bool ib_canexit = true;        // nothing of the last save is left to store

  // Binds dw_data to sqlca. Leaves the message object as the opener set it.
  rt::ui::EventResult open() override;

  // Retrieves dw_data again when its view takes no retrieval argument (a view that needs one
  // is retrieved by the derived window, which knows the argument).
  virtual void ue_query();
  virtual void ue_add();  // appends a row to dw_data and puts the cursor on it
  // Asks "确定要删除吗?", then ue_delete_before (0 refuses), deletes the current row, stores
  // and commits (rolled back and reported on failure).
  virtual void ue_delete();
  virtual rt::ui::EventResult ue_delete_before() { return 1; }  // 0 refuses; else go on
  // Accepts the pending edit, asks ue_save_before (only 1 goes on), stores dw_data, commits
  // (host::CommitViews). Refused or failed: ROLLBACK, both flags false, a failure reported with
  // the database's text. Boxes shown while the transaction is open wait for its end
  // (host::HeldMessages).
  virtual void ue_save();
  virtual long ue_save_before() { return 1; }
  virtual void ue_close();  // asks before dropping unsaved changes of dw_data, then closes

  virtual rt::ui::EventResult dw_data_itemchanged(long row, rt::ui::Dwo dwo,
                                                  const std::string& data) { return 0; }
  virtual rt::ui::EventResult dw_data_rowfocuschanged(long currentrow);

 protected:
  // What the close asks about; a window with more views than dw_data adds them.
  virtual bool HasUnsavedData() const;
  void ShowRow();
};
