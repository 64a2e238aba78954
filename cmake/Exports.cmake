# The exported batch functions, the Linux shared library and the install.
#
#   sgp4ecef_exports  object library: the exported C functions; the tests
#                     and the Windows build link it directly. It links the
#                     theory and the text layer (instants as text) only:
#                     nothing of the console front end.
#   sgp4ecef_source_exports  object library: the exported functions on
#                     element sources (OMM, whole catalogues); in the shared
#                     library and the DLL, not in the Windows console program
#   sgp4ecef_shared   libsgp4ecef.so (alias sgp4ecef::sgp4ecef), exporting
#                     exactly the functions of include/sgp4ecef.h
#
# The list of exported functions, the version script and the DLL's export
# table come from the header's declarations (cmake/ExportTable.cmake).
#
# The install puts the console program, the shared library, the public header,
# a CMake package (find_package(sgp4ecef) -> sgp4ecef::sgp4ecef) and a
# pkg-config file (sgp4ecef.pc) under the prefix.

include(${CMAKE_CURRENT_LIST_DIR}/ExportTable.cmake)

add_library(sgp4ecef_exports OBJECT
    ${PROJECT_SOURCE_DIR}/exports/check_elements.cpp
    ${PROJECT_SOURCE_DIR}/exports/generate_xyz.cpp
    ${PROJECT_SOURCE_DIR}/exports/instant_text_api.cpp
    ${PROJECT_SOURCE_DIR}/exports/mean_elements_api.cpp
    ${PROJECT_SOURCE_DIR}/exports/period_instant.cpp
    ${PROJECT_SOURCE_DIR}/exports/states_at.cpp)
target_link_libraries(sgp4ecef_exports PUBLIC sgp4ecef_theory sgp4ecef_text)
# Frames (ERFA) where the frames layer is built. (sgp4ecef.exe takes these
# objects through an archive without their export directives, so nothing of
# the frames is linked into it.)
if(TARGET sgp4ecef_frames)
    target_sources(sgp4ecef_exports PRIVATE ${PROJECT_SOURCE_DIR}/exports/frames_api.cpp)
    target_link_libraries(sgp4ecef_exports PUBLIC sgp4ecef_frames)
endif()
sgp4ecef_set_flags(sgp4ecef_exports)

# The exported pass and geodesy functions (observer layer: GeographicLib,
# ERFA), in the shared library and the DLL when the layer is built.
if(TARGET sgp4ecef_observer)
    add_library(sgp4ecef_pass_exports OBJECT ${PROJECT_SOURCE_DIR}/exports/passes_api.cpp
        ${PROJECT_SOURCE_DIR}/exports/geodesy_api.cpp)
    target_link_libraries(sgp4ecef_pass_exports PUBLIC sgp4ecef_observer)
    target_compile_options(sgp4ecef_pass_exports PRIVATE
        -fvisibility=hidden -fvisibility-inlines-hidden)
    sgp4ecef_set_flags(sgp4ecef_pass_exports)
endif()
add_library(sgp4ecef_source_exports OBJECT
    ${PROJECT_SOURCE_DIR}/exports/element_sources_api.cpp)
# Conjunction screening (screening/): with the element-source functions.
target_sources(sgp4ecef_source_exports PRIVATE ${PROJECT_SOURCE_DIR}/exports/conjunctions_api.cpp)
target_link_libraries(sgp4ecef_source_exports PUBLIC sgp4ecef_screening)
target_link_libraries(sgp4ecef_source_exports PUBLIC sgp4ecef_element_sources)
sgp4ecef_set_flags(sgp4ecef_source_exports)

if(NOT WIN32 AND NOT EMSCRIPTEN)  # the WebAssembly build links wasm/ instead
    include(GNUInstallDirs)
    include(CMakePackageConfigHelpers)

    # Only what the header marks as exported is visible from these objects.
    target_compile_options(sgp4ecef_exports PRIVATE
        -fvisibility=hidden -fvisibility-inlines-hidden)
    target_compile_options(sgp4ecef_source_exports PRIVATE
        -fvisibility=hidden -fvisibility-inlines-hidden)

    add_library(sgp4ecef_shared SHARED $<TARGET_OBJECTS:sgp4ecef_exports>
        $<TARGET_OBJECTS:sgp4ecef_source_exports>)
    add_library(sgp4ecef::sgp4ecef ALIAS sgp4ecef_shared)
    target_link_libraries(sgp4ecef_shared PRIVATE sgp4ecef_element_sources sgp4ecef_screening sgp4ecef_theory sgp4ecef_text
        $<$<TARGET_EXISTS:sgp4ecef_frames>:sgp4ecef_frames>)
    if(TARGET sgp4ecef_pass_exports)
        target_sources(sgp4ecef_shared PRIVATE $<TARGET_OBJECTS:sgp4ecef_pass_exports>)
        target_link_libraries(sgp4ecef_shared PRIVATE sgp4ecef_observer)
    endif()
    target_include_directories(sgp4ecef_shared INTERFACE
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    # The core archive was built with default visibility; the version script
    # and --exclude-libs keep its symbols (and the C++ runtime's) local.
    target_link_options(sgp4ecef_shared PRIVATE
        -Wl,--version-script=${SGP4ECEF_EXPORT_MAP}
        -Wl,--exclude-libs,ALL
        -Wl,--no-undefined)
    set_target_properties(sgp4ecef_shared PROPERTIES
        OUTPUT_NAME sgp4ecef
        EXPORT_NAME sgp4ecef
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        LINK_DEPENDS ${SGP4ECEF_EXPORT_MAP})
    sgp4ecef_set_flags(sgp4ecef_shared)

    # Install.
    set(SGP4ECEF_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/sgp4ecef)

    install(TARGETS sgp4ecef RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS sgp4ecef_shared EXPORT sgp4ecefTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/include/sgp4ecef.h
        ${PROJECT_BINARY_DIR}/include/sgp4ecef_version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(EXPORT sgp4ecefTargets
        NAMESPACE sgp4ecef::
        FILE sgp4ecefTargets.cmake
        DESTINATION ${SGP4ECEF_CMAKE_DIR})
    # The same package from the build tree, for find_package without install
    # (-Dsgp4ecef_DIR=<build directory>).
    export(EXPORT sgp4ecefTargets
        NAMESPACE sgp4ecef::
        FILE ${PROJECT_BINARY_DIR}/sgp4ecefTargets.cmake)

    configure_package_config_file(
        ${PROJECT_SOURCE_DIR}/cmake/sgp4ecefConfig.cmake.in
        ${PROJECT_BINARY_DIR}/sgp4ecefConfig.cmake
        INSTALL_DESTINATION ${SGP4ECEF_CMAKE_DIR})
    write_basic_package_version_file(
        ${PROJECT_BINARY_DIR}/sgp4ecefConfigVersion.cmake
        VERSION ${PROJECT_VERSION}
        COMPATIBILITY SameMajorVersion)
    install(FILES
        ${PROJECT_BINARY_DIR}/sgp4ecefConfig.cmake
        ${PROJECT_BINARY_DIR}/sgp4ecefConfigVersion.cmake
        DESTINATION ${SGP4ECEF_CMAKE_DIR})

    # The pkg-config file finds the prefix from its own place, so the install
    # can be moved or made with `cmake --install --prefix`.
    set(SGP4ECEF_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
        set(SGP4ECEF_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
        set(SGP4ECEF_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
        set(SGP4ECEF_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
    else()
        file(RELATIVE_PATH SGP4ECEF_PC_TO_PREFIX /root/${SGP4ECEF_PC_DIR} /root)
        string(REGEX REPLACE "/$" "" SGP4ECEF_PC_TO_PREFIX "${SGP4ECEF_PC_TO_PREFIX}")
        set(SGP4ECEF_PC_PREFIX "\${pcfiledir}/${SGP4ECEF_PC_TO_PREFIX}")
        set(SGP4ECEF_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
        set(SGP4ECEF_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/sgp4ecef.pc.in
        ${PROJECT_BINARY_DIR}/sgp4ecef.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/sgp4ecef.pc DESTINATION ${SGP4ECEF_PC_DIR})
endif()
