# Runs maths/make_tables.py (Debian's /usr/bin/python3, which sees
# python3-mpmath) and fails unless its output is maths/tables.h byte for byte.
execute_process(COMMAND /usr/bin/python3 ${GENERATOR}
    OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(READ ${TABLES} written)
if(NOT generated STREQUAL written)
    message(FATAL_ERROR "${TABLES} is not what ${GENERATOR} prints: regenerate it")
endif()
message(STATUS "maths/tables.h matches its generator")
