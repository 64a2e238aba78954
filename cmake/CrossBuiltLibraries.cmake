# Libraries of the Windows cross build that Debian ships for Linux only,
# cross-built from Debian's source packages with the project's toolchain and
# arithmetic flags (scripts/cross-build-debian-source) when the build is
# first configured, and kept in SGP4ECEF_CROSS_LIBRARIES_DIR (build/deps-mingw
# by default): a library built by the same recipe is used as it is.
#
#   GeographicLib::GeographicLib  geographiclib (C++, CMake), static
#   erfa::erfa                    erfa (C, autotools), static
#   pugixml::pugixml              pugixml (C++, CMake), static: the XML
#                                 reader of element sources, the same
#                                 release as libpugixml-dev's on Linux, so
#                                 that its findings have the same words
#   CLI11::CLI11                  header only: libcli11-dev's headers, copied
#                                 (the system include folder is no place for
#                                 a cross compiler to look)
#   SGP4ECEF_HIGHWAY_INCLUDE_DIR  header only: Highway's hwy/ headers from
#                                 its Debian source package (the same as
#                                 libhwy-dev's on Linux), for the vector
#                                 evaluation (SGP4ECEF_VECTOR); nothing of
#                                 Highway is built or linked
#
# The first configure fetches the sources (apt-get source, from a deb-src
# entry for the machine's archive that scripts/install-deps --sources adds)
# and builds the libraries alone, without their programs, tests or
# documentation. SGP4ECEF_CROSS_BUILT_LIBRARIES=OFF goes without them (and
# without sgp4ecef-batch.exe); Highway's headers come whenever SGP4ECEF_VECTOR
# is not OFF. Included before the vector option is read (CMakeLists.txt).

option(SGP4ECEF_CROSS_BUILT_LIBRARIES
    "Cross-build GeographicLib, ERFA and pugixml for Windows from Debian's sources (needs sgp4ecef-batch.exe)" ON)
# The folder may be shared by several build trees, and by several clones
# when the environment names one (SGP4ECEF_CROSS_LIBRARIES_DIR): the
# recipe decides whether what is there can be used.
if(DEFINED ENV{SGP4ECEF_CROSS_LIBRARIES_DIR})
    set(sgp4ecef_cross_libraries_default $ENV{SGP4ECEF_CROSS_LIBRARIES_DIR})
else()
    set(sgp4ecef_cross_libraries_default ${PROJECT_SOURCE_DIR}/build/deps-mingw)
endif()
set(SGP4ECEF_CROSS_LIBRARIES_DIR ${sgp4ecef_cross_libraries_default}
    CACHE PATH "Where the cross-built libraries are kept, one folder each")

# Highway's headers, unless the vector evaluation is switched off.
if(NOT DEFINED SGP4ECEF_VECTOR OR SGP4ECEF_VECTOR)
    set(sgp4ecef_highway_prefix ${SGP4ECEF_CROSS_LIBRARIES_DIR}/highway)
    execute_process(
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/cross-build-debian-source
            highway ${sgp4ecef_highway_prefix} headers hwy
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS ${sgp4ecef_highway_prefix}/include/hwy/highway.h)
        message(FATAL_ERROR "Could not copy Highway's headers for Windows "
            "(scripts/cross-build-debian-source); -DSGP4ECEF_VECTOR=OFF builds without them, "
            "one instant at a time")
    endif()
    if(NOT SGP4ECEF_HIGHWAY_INCLUDE_DIR)  # unset, or not found by an earlier configure
        set(SGP4ECEF_HIGHWAY_INCLUDE_DIR ${sgp4ecef_highway_prefix}/include CACHE PATH
            "Where hwy/highway.h is (Google Highway's headers)" FORCE)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/scripts/cross-build-debian-source ${sgp4ecef_highway_prefix}/build-recipe)
endif()

if(NOT SGP4ECEF_CROSS_BUILT_LIBRARIES)
    return()
endif()

# sgp4ecef_cross_built_library(<target> SOURCE <debian source package>
#     BUILD cmake|autotools LIBRARY <name of lib<name>.a> PARTS <subdirectory>...
#     [CONFIGURE_ARGS <argument>...])
#
# Builds (or finds built) the package's static library and headers under
# SGP4ECEF_CROSS_LIBRARIES_DIR/<source package> and makes <target> an
# imported target for them, visible to the whole build. PARTS are the
# subdirectories whose targets are built and installed (the library's and
# its headers').
function(sgp4ecef_cross_built_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;BUILD;LIBRARY" "PARTS;CONFIGURE_ARGS")
    set(prefix ${SGP4ECEF_CROSS_LIBRARIES_DIR}/${arg_SOURCE})
    execute_process(
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/cross-build-debian-source
            ${arg_SOURCE} ${prefix} ${arg_BUILD} ${arg_PARTS} -- ${arg_CONFIGURE_ARGS}
        RESULT_VARIABLE status)
    set(library ${prefix}/lib/lib${arg_LIBRARY}.a)
    if(NOT status EQUAL 0 OR NOT EXISTS ${library})
        message(FATAL_ERROR "Could not cross-build ${arg_SOURCE} for Windows "
            "(scripts/cross-build-debian-source); -DSGP4ECEF_CROSS_BUILT_LIBRARIES=OFF "
            "builds without it and without sgp4ecef-batch.exe")
    endif()
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION ${library}
        INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
    # A changed recipe (script, toolchain) builds the library again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/scripts/cross-build-debian-source ${prefix}/build-recipe)
endfunction()

sgp4ecef_cross_built_library(GeographicLib::GeographicLib
    SOURCE geographiclib BUILD cmake LIBRARY GeographicLib
    PARTS src include/GeographicLib
    CONFIGURE_ARGS -DCONVERT_WARNINGS_TO_ERRORS=OFF -DBUILD_DOCUMENTATION=OFF -DBUILD_MANPAGES=OFF)

sgp4ecef_cross_built_library(erfa::erfa
    SOURCE erfa BUILD autotools LIBRARY erfa
    PARTS src)

# The whole package is the library (its tests are off by default).
sgp4ecef_cross_built_library(pugixml::pugixml
    SOURCE pugixml BUILD cmake LIBRARY pugixml
    PARTS .
    CONFIGURE_ARGS -DPUGIXML_BUILD_TESTS=OFF)

# CLI11: Debian's headers (libcli11-dev), copied for the cross compiler.
set(sgp4ecef_cli11_headers /usr/include/CLI)
if(EXISTS ${sgp4ecef_cli11_headers}/CLI.hpp)
    file(COPY ${sgp4ecef_cli11_headers} DESTINATION ${SGP4ECEF_CROSS_LIBRARIES_DIR}/cli11/include)
    add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
    set_target_properties(CLI11::CLI11 PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${SGP4ECEF_CROSS_LIBRARIES_DIR}/cli11/include)
endif()
