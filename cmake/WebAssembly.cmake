# ERFA and GeographicLib for the WebAssembly build (preset wasm): Debian ships
# them for Linux only, so their Debian source packages are fetched (apt-get
# source, from a deb-src entry that scripts/install-deps --sources adds) into
# SGP4ECEF_WASM_SOURCES_DIR and the files the project calls are compiled
# here with the project's flags (-O2 -ffp-contract=off):
#
#   erfa::erfa                    every routine of erfa/src (C)
#   GeographicLib::GeographicLib  Geocentric, LocalCartesian and Math (C++)
#   simdjson::simdjson            the single-file library, its portable
#                                 kernel, without exceptions
#
# Included before the frames and observer layers look for the libraries.

set(SGP4ECEF_WASM_SOURCES_DIR ${PROJECT_SOURCE_DIR}/build/deps-wasm
    CACHE PATH "Where the Debian sources of ERFA and GeographicLib are unpacked")

# Unpacks the newest source of a Debian package, once, and sets out_var to
# its folder.
function(sgp4ecef_debian_source package out_var)
    file(GLOB found LIST_DIRECTORIES true ${SGP4ECEF_WASM_SOURCES_DIR}/${package}-*)
    list(FILTER found EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
    if(NOT found)
        file(MAKE_DIRECTORY ${SGP4ECEF_WASM_SOURCES_DIR})
        execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-deps --sources
            RESULT_VARIABLE status OUTPUT_QUIET)
        if(status EQUAL 0)
            execute_process(COMMAND apt-get source --only-source ${package}
                WORKING_DIRECTORY ${SGP4ECEF_WASM_SOURCES_DIR}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
        endif()
        file(GLOB found LIST_DIRECTORIES true ${SGP4ECEF_WASM_SOURCES_DIR}/${package}-*)
        list(FILTER found EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
        if(NOT status EQUAL 0 OR NOT found)
            message(FATAL_ERROR "WebAssembly build: could not fetch Debian's source of ${package} "
                "(apt-get source ${package}): ${errors}")
        endif()
    endif()
    list(GET found 0 folder)
    set(${out_var} ${folder} PARENT_SCOPE)
endfunction()

sgp4ecef_debian_source(erfa sgp4ecef_erfa_source)
file(GLOB sgp4ecef_erfa_files ${sgp4ecef_erfa_source}/src/*.c)
list(FILTER sgp4ecef_erfa_files EXCLUDE REGEX "/(t_[^/]*|erfaversion)\\.c$")  # its tests; the version (configure defines it)
add_library(sgp4ecef_wasm_erfa STATIC ${sgp4ecef_erfa_files})
target_include_directories(sgp4ecef_wasm_erfa SYSTEM PUBLIC ${sgp4ecef_erfa_source}/src)
target_compile_options(sgp4ecef_wasm_erfa PRIVATE ${SGP4ECEF_COMMON_FLAGS} -w)
add_library(erfa::erfa ALIAS sgp4ecef_wasm_erfa)

sgp4ecef_debian_source(geographiclib sgp4ecef_geographiclib_source)
# The configuration header Debian's build makes (double precision, a static
# library).
set(sgp4ecef_geographiclib_config ${PROJECT_BINARY_DIR}/geographiclib/include/GeographicLib/Config.h)
file(WRITE ${sgp4ecef_geographiclib_config}.new
    "#define GEOGRAPHICLIB_VERSION_STRING \"wasm\"\n"
    "#define GEOGRAPHICLIB_HAVE_LONG_DOUBLE 1\n"
    "#define GEOGRAPHICLIB_WORDS_BIGENDIAN 0\n"
    "#define GEOGRAPHICLIB_PRECISION 2\n"
    "#define GEOGRAPHICLIB_SHARED_LIB 0\n")
file(COPY_FILE ${sgp4ecef_geographiclib_config}.new ${sgp4ecef_geographiclib_config} ONLY_IF_DIFFERENT)
add_library(sgp4ecef_wasm_geographiclib STATIC
    ${sgp4ecef_geographiclib_source}/src/Geocentric.cpp
    ${sgp4ecef_geographiclib_source}/src/LocalCartesian.cpp
    ${sgp4ecef_geographiclib_source}/src/Math.cpp)
target_include_directories(sgp4ecef_wasm_geographiclib SYSTEM PUBLIC
    ${PROJECT_BINARY_DIR}/geographiclib/include ${sgp4ecef_geographiclib_source}/include)
target_compile_options(sgp4ecef_wasm_geographiclib PRIVATE ${SGP4ECEF_COMMON_FLAGS} -w)
add_library(GeographicLib::GeographicLib ALIAS sgp4ecef_wasm_geographiclib)

sgp4ecef_debian_source(simdjson sgp4ecef_simdjson_source)
add_library(sgp4ecef_wasm_simdjson STATIC ${sgp4ecef_simdjson_source}/singleheader/simdjson.cpp)
target_include_directories(sgp4ecef_wasm_simdjson SYSTEM PUBLIC ${sgp4ecef_simdjson_source}/singleheader)
target_compile_definitions(sgp4ecef_wasm_simdjson PUBLIC SIMDJSON_EXCEPTIONS=0)
target_compile_options(sgp4ecef_wasm_simdjson PRIVATE ${SGP4ECEF_COMMON_FLAGS} -w)
add_library(simdjson::simdjson ALIAS sgp4ecef_wasm_simdjson)
