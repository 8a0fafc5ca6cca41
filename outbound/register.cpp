// outbound/register.cpp: the registrations of the module's windows, one line per class.
#include "outbound/register.hpp"

#include "outbound/notice/w_outstock.hpp"
#include "outbound/notice/w_print_outstock.hpp"
#include "platform/ui/registry.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"  // memo
#include "outbound/memo/w_weight_memo_select.hpp"    // memo
// space
#include "outbound/space/w_selectspace.hpp"
#include "outbound/space/w_space_select_outstock.hpp"
#include "outbound/space/w_split.hpp"

// prepare
#include "outbound/prepare/w_prepare_outstock.hpp"

// picking
#include "outbound/picking/w_picking_outstock.hpp"

// confirm
#include "outbound/confirm/w_commit_outstock.hpp"

// complete
#include "outbound/complete/w_complete_outstock.hpp"

// query
#include "outbound/query/w_query_outstock.hpp"


// Ties each window class to the string it is opened by. The compiler checks the class but not the
// text, so a string must stay identical to the one its callers pass: ChooseTypedSpace opens
// "w_selectspace" and w_query_outstock names "w_print_outstock" as its print window.
void RegisterOutboundWindows() {
  // Taken by reference, so the entries go into the one shared registry and outlast this function.
  rt::ui::WindowRegistry& registry = rt::ui::WindowRegistry::Instance();
  // ---- notice ----
  registry.Register<w_outstock>("w_outstock");
  registry.Register<w_print_outstock>("w_print_outstock");
  // ---- memo ----
  registry.Register<w_weight_memo_outstock>("w_weight_memo_outstock");
  registry.Register<w_weight_memo_select>("w_weight_memo_select");
  // ---- space ----
  registry.Register<w_selectspace>("w_selectspace");
  // The space choosers are opened by name from other windows' scripts, so renaming a class means
  // changing its string here and at those calls together.
  registry.Register<w_split>("w_split");
  registry.Register<w_space_select_outstock>("w_space_select_outstock");

  // ---- prepare ----
  registry.Register<w_prepare_outstock>("w_prepare_outstock");

  // ---- picking ----
  registry.Register<w_picking_outstock>("w_picking_outstock");

  // ---- confirm ----
  registry.Register<w_commit_outstock>("w_commit_outstock");

  // ---- complete ----
  registry.Register<w_complete_outstock>("w_complete_outstock");

  // ---- query ----
  registry.Register<w_query_outstock>("w_query_outstock");

}
