# Every library from outside the project, found once, here; the layers link
# the targets below and test for them to leave themselves out.
#
#   sgp4ecef_highway               Google Highway's headers (Debian libhwy-dev), with
#                                  SGP4ECEF_VECTOR: many instants per vector instruction
#   sgp4ecef_erfa                  ERFA (liberfa-dev): frames, the Sun
#   GeographicLib::GeographicLib   GeographicLib (libgeographiclib-dev): geodesy
#   CLI11::CLI11                   CLI11 (libcli11-dev): sgp4ecef-batch's command line
#   sgp4ecef_json                  nlohmann/json (nlohmann-json3-dev), header only
#   sgp4ecef_xml                   pugixml (libpugixml-dev), static; without it on
#                                  Windows, SGP4ECEF_XML_READER names the reader that says
#                                  XML is not read by that build
#   simdjson::simdjson             simdjson (libsimdjson-dev), with SGP4ECEF_JSON_SIMDJSON
#
# The Windows cross build takes Highway's headers, ERFA, GeographicLib,
# pugixml and CLI11 cross-built from Debian's sources
# (cmake/CrossBuiltLibraries.cmake, included first); simdjson is not among
# them, so JSON is read with nlohmann/json's event reader alone there. The
# WebAssembly build compiles ERFA, GeographicLib and simdjson from Debian's
# sources (cmake/WebAssembly.cmake, included first) and reads no XML.

# Many instants per vector instruction (maths/vector_target.h): Highway's
# headers, compiled for SSE4, AVX2 and AVX-512 and chosen at run time; the
# results are the scalar code's bits. OFF, or without the headers, or with
# the C library's maths, every face evaluates one instant at a time.
option(SGP4ECEF_VECTOR "Evaluate many instants per vector instruction (Google Highway)" ON)
if(SGP4ECEF_VECTOR AND SGP4ECEF_SYSTEM_MATH)
    message(STATUS "vector: off with SGP4ECEF_SYSTEM_MATH (the vector maths are the layer's)")
    set(SGP4ECEF_VECTOR OFF)
endif()
if(SGP4ECEF_VECTOR)
    if(NOT SGP4ECEF_HIGHWAY_INCLUDE_DIR)
        find_path(SGP4ECEF_HIGHWAY_INCLUDE_DIR hwy/highway.h)
    endif()
    if(SGP4ECEF_HIGHWAY_INCLUDE_DIR)
        add_library(sgp4ecef_highway INTERFACE)
        target_include_directories(sgp4ecef_highway SYSTEM INTERFACE ${SGP4ECEF_HIGHWAY_INCLUDE_DIR})
        target_compile_definitions(sgp4ecef_highway INTERFACE SGP4ECEF_VECTOR)
    else()
        message(STATUS "vector: Highway's headers not found (Debian libhwy-dev), one instant at a time")
        set(SGP4ECEF_VECTOR OFF)
    endif()
endif()

# ERFA: the cross-built target on Windows, Debian's library elsewhere.
if(TARGET erfa::erfa)
    add_library(sgp4ecef_erfa INTERFACE IMPORTED GLOBAL)
    set_target_properties(sgp4ecef_erfa PROPERTIES INTERFACE_LINK_LIBRARIES erfa::erfa)
else()
    find_library(SGP4ECEF_ERFA_LIBRARY NAMES erfa)
    find_path(SGP4ECEF_ERFA_INCLUDE_DIR erfa.h)
    if(SGP4ECEF_ERFA_LIBRARY AND SGP4ECEF_ERFA_INCLUDE_DIR)
        add_library(sgp4ecef_erfa UNKNOWN IMPORTED GLOBAL)
        set_target_properties(sgp4ecef_erfa PROPERTIES
            IMPORTED_LOCATION ${SGP4ECEF_ERFA_LIBRARY}
            INTERFACE_INCLUDE_DIRECTORIES ${SGP4ECEF_ERFA_INCLUDE_DIR})
    endif()
endif()

# GeographicLib: Debian ships no CMake package configuration for it, only
# the library.
if(NOT TARGET GeographicLib::GeographicLib)
    find_package(GeographicLib CONFIG QUIET)
endif()
if(NOT TARGET GeographicLib::GeographicLib)
    find_library(SGP4ECEF_GEOGRAPHICLIB_LIBRARY NAMES GeographicLib)
    find_path(SGP4ECEF_GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geocentric.hpp)
    if(SGP4ECEF_GEOGRAPHICLIB_LIBRARY AND SGP4ECEF_GEOGRAPHICLIB_INCLUDE_DIR)
        add_library(GeographicLib::GeographicLib UNKNOWN IMPORTED GLOBAL)
        set_target_properties(GeographicLib::GeographicLib PROPERTIES
            IMPORTED_LOCATION ${SGP4ECEF_GEOGRAPHICLIB_LIBRARY}
            INTERFACE_INCLUDE_DIRECTORIES ${SGP4ECEF_GEOGRAPHICLIB_INCLUDE_DIR})
    endif()
endif()

if(NOT TARGET CLI11::CLI11)
    find_package(CLI11 CONFIG QUIET)
endif()

# JSON and XML of the orbit mean-elements messages.
if(WIN32)
    set(sgp4ecef_simdjson_default OFF)
else()
    set(sgp4ecef_simdjson_default ON)
endif()
option(SGP4ECEF_JSON_SIMDJSON "Read JSON element sources with simdjson (else nlohmann/json alone)"
    ${sgp4ecef_simdjson_default})
add_library(sgp4ecef_json INTERFACE)
if(WIN32 OR EMSCRIPTEN)
    # The cross toolchain searches its own root only: the header-only library
    # is found on the build host and seen through a folder of its own, so
    # that no other host header is on the include path.
    find_path(SGP4ECEF_NLOHMANN_JSON_DIR nlohmann/json.hpp
        PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(sgp4ecef_json_include ${PROJECT_BINARY_DIR}/json_include)
    file(MAKE_DIRECTORY ${sgp4ecef_json_include})
    file(CREATE_LINK ${SGP4ECEF_NLOHMANN_JSON_DIR}/nlohmann ${sgp4ecef_json_include}/nlohmann
        SYMBOLIC)
    target_include_directories(sgp4ecef_json SYSTEM INTERFACE ${sgp4ecef_json_include})
    add_library(sgp4ecef_xml INTERFACE)
    if(TARGET pugixml::pugixml)
        target_link_libraries(sgp4ecef_xml INTERFACE pugixml::pugixml)
        set(SGP4ECEF_XML_READER omm_xml_reader.cpp)
    else()
        set(SGP4ECEF_XML_READER omm_xml_unavailable.cpp)
    endif()
else()
    find_package(nlohmann_json 3.10 CONFIG REQUIRED)
    target_link_libraries(sgp4ecef_json INTERFACE nlohmann_json::nlohmann_json)
    # The static archive (position-independent in Debian's build), so that
    # libsgp4ecef.so carries the parser with its other symbols hidden.
    find_path(SGP4ECEF_PUGIXML_INCLUDE_DIR pugixml.hpp REQUIRED)
    find_library(SGP4ECEF_PUGIXML_LIBRARY NAMES libpugixml.a pugixml REQUIRED)
    add_library(sgp4ecef_xml UNKNOWN IMPORTED)
    set_target_properties(sgp4ecef_xml PROPERTIES
        IMPORTED_LOCATION ${SGP4ECEF_PUGIXML_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${SGP4ECEF_PUGIXML_INCLUDE_DIR})
    set(SGP4ECEF_XML_READER omm_xml_reader.cpp)
endif()
if(SGP4ECEF_JSON_SIMDJSON AND NOT TARGET simdjson::simdjson)  # the WebAssembly build compiles its own
    find_package(simdjson 3 CONFIG REQUIRED)
endif()
