# host/sources.cmake: the host's libraries, included by host/CMakeLists.txt.
#
# Each part of the host keeps its own block below, marked with begin and end lines; change
# only your own block.

# ---- begin host_db: schema, demo data, database opener, settings -------------------------------
# schema.sql, demo.sql and the server's guard are compiled in as byte arrays, so the program runs from anywhere.
set(HOST_DB_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/host/db)
set(HOST_DB_GENERATED "")
foreach(sql_name schema demo server_guard)
  set(sql_in ${CMAKE_CURRENT_LIST_DIR}/db/${sql_name}.sql)
  set(sql_out ${HOST_DB_GENERATED_DIR}/${sql_name}_sql.cpp)
  add_custom_command(
    OUTPUT ${sql_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOST_DB_GENERATED_DIR}
    COMMAND ${CMAKE_COMMAND} -DIN=${sql_in} -DOUT=${sql_out} -DSYMBOL=${sql_name}_sql
            -P ${CMAKE_CURRENT_LIST_DIR}/db/embed_sql.cmake
    DEPENDS ${sql_in} ${CMAKE_CURRENT_LIST_DIR}/db/embed_sql.cmake ${CMAKE_SOURCE_DIR}/cmake/byte_array.cmake
    COMMENT "Embedding host/db/${sql_name}.sql"
    VERBATIM)
  list(APPEND HOST_DB_GENERATED ${sql_out})
endforeach()

if(NOT TARGET tomlplusplus::tomlplusplus)
  find_package(tomlplusplus REQUIRED)
endif()
add_library(host_db STATIC
  ${CMAKE_CURRENT_LIST_DIR}/db/database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db/server_schema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db/upgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${HOST_DB_GENERATED})
target_link_libraries(host_db PUBLIC rt_db PRIVATE tomlplusplus::tomlplusplus)
wms_expose(host_db host/db host/settings.hpp)
add_executable(outbound-create-database ${CMAKE_CURRENT_LIST_DIR}/db/create_database_main.cpp)
target_link_libraries(outbound-create-database PRIVATE host_db)
# ---- end host_db --------------------------------------------------------------------------------

# ---- begin host_login: who the clerk is (password hashes, login, the entitled user) ----------
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
add_library(host_login STATIC
  ${CMAKE_CURRENT_LIST_DIR}/login/password_hash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login/login.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login/reverse_right.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login/server_user.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login/terminal_secret.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login/set_password_command.cpp)
target_link_libraries(host_login PUBLIC host_db rt_ui PRIVATE PkgConfig::SODIUM)
wms_expose(host_login host/login)
# ---- end host_login -----------------------------------------------------------------------------

# ---- begin host: ancestors, menu, global functions, stock operations, application ----------------
add_library(host STATIC
  ${CMAKE_CURRENT_LIST_DIR}/functions/gs_user_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_checknull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_getdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_get_dw_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_filter_dwc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions/f_unit_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock/stock_row.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock/change_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock/f_stock_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock/f_stock_unlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock/f_stock_update.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock/lock_ledger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/commit_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/held_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/scoped_write.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/w_bill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/w_dw_father_1dw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/print_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/w_dw_print_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/w_warehouse_graphics_father.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/uo_dw_father.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame/w_loadman.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/m_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/application.cpp)
target_link_libraries(host PUBLIC host_db host_login rt_ui "$<LINK_LIBRARY:WHOLE_ARCHIVE,host_views>")
wms_expose(host host/app host/frame host/functions host/menu host/records host/stock)
# host/views, built into every program that links the host.
wms_views_library(host_views host/views)
# ---- end host -----------------------------------------------------------------------------------
