# cmake/layers.cmake: the build keeps the layers (desktop -> outbound -> host -> platform).
#
# Includes are written from the repository root ("platform/db/transaction.hpp"), but the root itself
# is on no library's include path. Each library instead gets an include folder of its own in the
# build tree that holds only links to the source folders it owns, and passes it on to what links
# it. A library therefore sees the headers of itself and of what it links, and nothing else: an
# include of a layer above, or of a sibling folder it does not link, is a compile error.

# wms_expose(<target> <path>...): <target> owns the source folders or files <path> (relative to the
# repository root); they become includable by the target and by everything that links it.
function(wms_expose target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(path ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "wms_expose(${target}): ${path} does not exist")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# wms_folder_library(<target> LINKS <lib>...): the static library of the calling folder, built from
# every .cpp in it and linking only <lib>..., which it passes on to what links it.
function(wms_folder_library target)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  wms_expose(${target} ${folder})
endfunction()

# wms_views_library(<target> <folder>): every <folder>/*.toml compiled into the library <target>,
# which registers them as built-in views when the program starts. Consumers link it whole
# (WHOLE_ARCHIVE), since nothing calls into it and the linker would otherwise leave it out.
function(wms_views_library target folder)
  file(GLOB views CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.toml)
  if(NOT views)
    message(FATAL_ERROR "wms_views_library(${target}): no view files in ${folder}")
  endif()
  string(REPLACE ";" "|" view_list "${views}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${target}.cpp)
  set(script ${CMAKE_SOURCE_DIR}/cmake/embed_views.cmake)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DROOT=${CMAKE_SOURCE_DIR} -DFILES=${view_list} -P ${script}
    DEPENDS ${views} ${script} ${CMAKE_SOURCE_DIR}/cmake/byte_array.cmake
    COMMENT "Building the views of ${folder} into ${target}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_link_libraries(${target} PRIVATE rt_dataview)
endfunction()
