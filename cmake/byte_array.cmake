# cmake/byte_array.cmake: wms_byte_array(<file> <out_var> <size_var>), for the scripts that compile
# a file into the program: the file's bytes as C array items (0xNN, sixteen to a line) and their
# count. A byte array rather than a string literal, since compilers limit a literal's length.
function(wms_byte_array file out_var size_var)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_len)
  math(EXPR byte_count "${hex_len} / 2")
  string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  set(${out_var} "${hex}" PARENT_SCOPE)
  set(${size_var} ${byte_count} PARENT_SCOPE)
endfunction()
