// host/functions/globals.hpp: the host's global functions and the logged-in user, as the module
// calls them (unqualified: `f_box("...")`, `gs_user_id`).
//
// Each function has its own .cpp beside this header, whose head comment holds its contract.
// None of them ends the caller's transaction. Controls are passed as the module holds them, by
// pointer (a null pointer is refused without a crash) or by reference.
#pragma once

#include <string>

#include "platform/value/datetime.hpp"
#include "platform/value/value.hpp"

namespace rt {
class DataView;
namespace ui {
class DataWindow;
}
}  // namespace rt

// The logged-in user's id as c_user stores it, set by the application object once the login
// passed (host/login/login.hpp).
extern std::string gs_user_id;
// The one user entitled to reverse completed bills, as the database names it (c_setting), set
// with gs_user_id; empty: nobody.
extern std::string gs_reverse_user_id;

// An information box with OK, titled "提示". Answers 1.
int f_box(const std::string& text);

// 1 when `column` of `row` holds a value (a text of blanks only holds none); otherwise tells the
// clerk which column of which row must be filled, puts the cursor there and answers 0.
int f_checknull(rt::ui::DataWindow* dw, const std::string& column, long row);
int f_checknull(rt::ui::DataWindow& dw, const std::string& column, long row);

// The current date and time, from the one clock.
rt::DateTime f_getdate();

// 0 when the window holding `list` has no unsaved change in its dw_head and dw_detail; otherwise
// asks whether to drop them: yes 0, no 1 (and the list goes back to the bill shown).
int f_get_dw_status(rt::ui::DataWindow* list);
int f_get_dw_status(rt::ui::DataWindow& list);

// Narrow a drop-down child to the rows meeting `text`. A null, empty or unparsable text narrows
// nothing: every row is offered again.
int f_filter_dwc(rt::DataView* child, const rt::Value& text);
int f_filter_dwc(rt::DataView* child, const std::string& text);
// Leave a control holding the rows of its view that meet `text` (an empty control whose view
// takes no argument is retrieved first) and answer their number. A null or empty text shows
// every row; an unparsable one shows none and answers -1.
long f_filter(rt::ui::DataWindow* dw, const rt::Value& text);
long f_filter(rt::ui::DataWindow* dw, const std::string& text);

// The weight (fee unit "001", tonnes) or volume ("002", cubic metres) of one `unit` of
// `materiel`; a null decimal when unknown.
rt::Value f_unit_conversion(const rt::Value& materiel, const rt::Value& unit,
                            const rt::Value& fee_unit);
rt::Value f_unit_conversion(const std::string& materiel, const std::string& unit,
                            const std::string& fee_unit);
