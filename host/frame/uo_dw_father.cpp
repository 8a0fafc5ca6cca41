// host/frame/uo_dw_father.cpp: uo_dw_father's database-error report.
//
// The text is "数据库操作失败! error:" and the database's message; an empty message is shown as
// "(无详细信息)", so the clerk never sees a bare prefix.
#include "host/frame/uo_dw_father.hpp"

#include "host/functions/globals.hpp"

rt::ui::EventResult uo_dw_father::dberror(long sqldbcode, const std::string& sqlerrtext) {
  f_box("数据库操作失败! error:" +
        (sqlerrtext.empty() ? std::string("(无详细信息)") : sqlerrtext));
  return 1;
}
