# rovantis_file_bytes(<file> <var>): sets <var> to the file's bytes as a C
# initialiser list ("0x42,0x4d,..."); stops the build when the file is
# missing or empty, since an embedded picture must never be silently absent.
function(rovantis_file_bytes file var)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "file to embed is missing: ${file}")
  endif()
  file(READ "${file}" hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "file to embed is empty: ${file}")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()
