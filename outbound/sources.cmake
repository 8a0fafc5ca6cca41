# outbound/sources.cmake: the module's library, included by outbound/CMakeLists.txt.
#
# Each subsystem keeps its own block of sources below, marked with begin and end lines; change
# only your own block. The library talks to the database only through sqlca and data views.

set(OUTBOUND_SOURCES "")

# ---- begin notice: common records and rules, w_outstock, w_print_outstock, registration ------
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/common/bill_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/fee_unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/filter_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/weight_memo_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/wf_get_outstock_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_order_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_void.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_quantity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_add.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_outstock_container.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice/w_print_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register.cpp)
# ---- end notice --------------------------------------------------------------------------------

# ---- begin memo: w_weight_memo_outstock, w_weight_memo_select ----------------------------------
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/memo/w_weight_memo_outstock_open.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memo/w_weight_memo_outstock_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memo/w_weight_memo_outstock_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memo/w_weight_memo_outstock_delete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memo/w_weight_memo_outstock_pick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memo/w_weight_memo_select.cpp)
# ---- end memo ----------------------------------------------------------------------------------

# ---- begin common (shared pieces of the bill windows) ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/common/bill_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/bill_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/line_filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/line_quantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/line_stock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/order_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/stored_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/stored_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common/void_bill.cpp)
# ---- end common ----

# ---- begin space ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/space/f_checkspace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space/w_selectspace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space/w_split.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space/m_split.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space/w_space_select_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space/w_space_select_outstock_choose.cpp)
# ---- end space ----

# ---- begin prepare ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_confirm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_void.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_order_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_space.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepare/w_prepare_outstock_split.cpp)
# ---- end prepare ----

# ---- begin picking: w_picking_outstock, and the line split it shares with preparation ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/common/line_split.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_confirm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_void.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picking/w_picking_outstock_buttons.cpp)
# ---- end picking ----

# ---- begin confirm ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/confirm/w_commit_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confirm/w_commit_outstock_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confirm/w_commit_outstock_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confirm/w_commit_outstock_confirm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confirm/w_commit_outstock_void.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confirm/w_commit_outstock_order_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confirm/wf_get_outstock_id.cpp)
# ---- end confirm ----

# ---- begin complete ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/complete/w_complete_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/complete/w_complete_outstock_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/complete/w_complete_outstock_confirm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/complete/w_complete_outstock_void.cpp
  ${CMAKE_CURRENT_LIST_DIR}/complete/w_complete_outstock_order_copy.cpp)
# ---- end complete ----

# ---- begin query ----
list(APPEND OUTBOUND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/query/w_query_outstock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/query/w_query_outstock_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/query/w_query_outstock_reverse.cpp)
# ---- end query ----

add_library(outbound STATIC ${OUTBOUND_SOURCES})
target_link_libraries(outbound PUBLIC host)
