# Disassembles each of FILES (;-separated: static libraries, executables)
# with OBJDUMP and fails on any fused multiply-add instruction (vfmadd*,
# vfmsub*, vfnmadd*, vfnmsub*, including the vfmaddsub/vfmsubadd forms):
# the vector code must round every product before it is added, as the
# scalar code does. MUST_HAVE names a file whose disassembly must show
# AVX-512 registers (zmm), so that the scan is known to see the vector code.
if(NOT OBJDUMP)
    message(FATAL_ERROR "no objdump: CMAKE_OBJDUMP is empty")
endif()
foreach(file IN LISTS FILES)
    execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${file}
        OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -d ${file} failed: ${errors}")
    endif()
    string(REGEX MATCHALL "[\t ]vf(n?m(add|sub)|maddsub|msubadd)[0-9a-z]*[\t ][^\n]*" fused "${listing}")
    list(LENGTH fused count)
    if(count GREATER 0)
        list(SUBLIST fused 0 5 first)
        string(REPLACE ";" "\n" first "${first}")
        message(FATAL_ERROR "${file}: ${count} fused multiply-add instructions, the first:\n${first}")
    endif()
    if(file STREQUAL MUST_HAVE AND NOT listing MATCHES "%zmm[0-9]")
        message(FATAL_ERROR "${file}: no AVX-512 code found: the scan does not see the vector code")
    endif()
    message(STATUS "${file}: no fused multiply-add")
endforeach()
