# Compiler flags shared by every target of the project.
#
# The results are compared to the last printed digit, so the arithmetic must
# be exactly the one written: -ffp-contract=off forbids fused multiply-add,
# and nothing that relaxes IEEE semantics (-ffast-math, -Ofast, -march=native)
# is ever added.

option(SGP4ECEF_WERROR "Treat compiler warnings as errors" OFF)

set(SGP4ECEF_COMMON_FLAGS -ffp-contract=off)
if(NOT CMAKE_BUILD_TYPE OR CMAKE_BUILD_TYPE STREQUAL "Release")
    list(APPEND SGP4ECEF_COMMON_FLAGS -O2)
endif()

function(sgp4ecef_set_flags target)
    target_compile_options(${target} PRIVATE ${SGP4ECEF_COMMON_FLAGS}
        -Wall -Wextra -Wpedantic
        $<$<BOOL:${SGP4ECEF_WERROR}>:-Werror>)
endfunction()

# Release would add -O3; the project builds with -O2 in every configuration
# that has no other optimisation level of its own. Only for the top-level
# project: a parent keeps its own build-type flags.
if(PROJECT_IS_TOP_LEVEL)
    set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
    set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
endif()
