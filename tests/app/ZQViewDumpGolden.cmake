# Runs zqviewdump with ARGS (a ;-list) on DB and compares its output with
# the GOLDEN file.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TOOL} --db ${DB} ${args}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zqviewdump ${ARGS} failed (${rc}): ${err}")
endif()
file(READ ${GOLDEN} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "zqviewdump ${ARGS} differs from ${GOLDEN}:\n${out}")
endif()
