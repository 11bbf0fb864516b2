# Runs the decode tool on an input file and compares its output with a
# golden file, byte for byte; on a difference shows the lines that differ.
#   cmake -DTOOL=... -DINPUT=... -DEXPECTED=... "-DARGS=--jst;--track" -P compare_output.cmake
# With -DEXPECTED_STATUS=n only the exit status is checked.
execute_process(
  COMMAND ${TOOL} ${ARGS}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(DEFINED EXPECTED_STATUS)
  if(NOT status STREQUAL EXPECTED_STATUS)
    message(FATAL_ERROR "${TOOL} ${ARGS} exited with ${status}, not ${EXPECTED_STATUS}: ${errors}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} exited with ${status}: ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  get_filename_component(name ${EXPECTED} NAME)
  set(actual_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
  file(WRITE ${actual_file} "${actual}")
  execute_process(COMMAND diff ${EXPECTED} ${actual_file})
  message(FATAL_ERROR "output differs from ${EXPECTED}; it is in ${actual_file}")
endif()
