# Fails when a compiled object holds a fused multiply-add instruction: the
# theory and the maths layer round every product and every sum on its own
# (-ffp-contract=off, never Highway's MulAdd), so that the vector code gives
# the scalar code's bits.
#
#   -DOBJDUMP=<objdump> -DOBJECTS=<object;object;...>

foreach(object IN LISTS OBJECTS)
    execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
        OUTPUT_VARIABLE listing RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} could not read ${object}")
    endif()
    string(REGEX MATCH "[ \t]v?fn?m(add|sub)[0-9a-z]*[ \t]" found "${listing}")
    if(found)
        string(STRIP "${found}" found)
        message(FATAL_ERROR "${object}: fused multiply-add instruction ${found}")
    endif()
endforeach()
list(LENGTH OBJECTS count)
message(STATUS "${count} objects without fused multiply-add")
