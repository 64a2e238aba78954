# The parts of the build that need more than a C++ compiler: the test suite
# (GoogleTest), the benchmarks (Google Benchmark) and the fuzz targets.
#
# Each option may be set on the command line (ON: required, the configure
# fails without its library; OFF: left out). Left unset, a part is built when
# this is the top-level project and its library is found, so a plain
# `cmake -S . -B build && cmake --build build` works on a machine with a
# compiler and CMake alone.

if(NOT DEFINED SGP4ECEF_BUILD_TESTS)
    set(sgp4ecef_tests_default OFF)
    if(PROJECT_IS_TOP_LEVEL)
        find_package(GTest QUIET)
        if(GTest_FOUND)
            set(sgp4ecef_tests_default ON)
        endif()
    endif()
    option(SGP4ECEF_BUILD_TESTS "Build the test suite (needs GoogleTest)" ${sgp4ecef_tests_default})
endif()

if(NOT DEFINED SGP4ECEF_BUILD_BENCHMARKS)
    option(SGP4ECEF_BUILD_BENCHMARKS "Build the benchmarks (needs Google Benchmark)" OFF)
endif()

# The fuzz targets replay their seed corpora as part of the test suite.
if(NOT DEFINED SGP4ECEF_BUILD_FUZZERS)
    option(SGP4ECEF_BUILD_FUZZERS "Build the fuzz targets" ${SGP4ECEF_BUILD_TESTS})
endif()
