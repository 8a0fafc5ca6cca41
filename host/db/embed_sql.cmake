# host/db/embed_sql.cmake: turns one SQL file into a C++ source holding it as a char array.
#
# Run as `cmake -DIN=<file.sql> -DOUT=<file.cpp> -DSYMBOL=<name> -P embed_sql.cmake`. A byte array
# rather than a raw string literal, because compilers limit the length of one string literal and
# the demo data outgrows it; unsigned, so UTF-8 bytes above 0x7f need no cast. The array ends with a 0 byte; <SYMBOL>_size counts the bytes before it.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/byte_array.cmake)
wms_byte_array("${IN}" hex byte_count)
get_filename_component(in_name "${IN}" NAME)
file(WRITE "${OUT}"
  "// Generated from host/db/${in_name} by host/db/embed_sql.cmake when the build runs; do not edit.\n"
  "#include <cstddef>\n\n"
  "#include \"host/db/embedded_sql.hpp\"\n\n"
  "namespace host::embedded {\n"
  "extern const unsigned char ${SYMBOL}[] = {\n${hex}0x00};\n"
  "extern const std::size_t ${SYMBOL}_size = ${byte_count};\n"
  "}  // namespace host::embedded\n")
