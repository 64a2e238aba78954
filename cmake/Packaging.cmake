# Packages made with CPack from the install rules of the build.
#
#   Linux    sgp4ecef_<version>_<arch>.deb   cpack -G DEB, from a build
#            configured with -DCMAKE_INSTALL_PREFIX=/usr
#   Windows  sgp4ecef-<version>-win64.zip    cpack -G ZIP, from the cross build
#
# Everything takes its version from the project() line: the package names,
# the control file, the manual pages (cmake/Manuals.cmake) and, through
# cmake/Exports.cmake, the pkg-config file and the CMake package.

include(${CMAKE_CURRENT_LIST_DIR}/Manuals.cmake)
include(GNUInstallDirs)

set(SGP4ECEF_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

set(CPACK_PACKAGE_NAME sgp4ecef)
set(CPACK_PACKAGE_VENDOR "the sgp4ecef authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Earth-fixed satellite states from two-line element sets (SGP4/SDP4)")
set(CPACK_PACKAGE_DESCRIPTION
"sgp4ecef propagates a two-line element set (TLE) with the SGP4/SDP4 theory
(WGS-84 constants) and reports the satellite's position in metres and
velocity in metres per second in an Earth-fixed frame, printed with C's %f
so that the digits agree on every platform.

This package contains the console program sgp4ecef, the companion program
sgp4ecef-batch for catalogues of element sets (when built), the shared
library libsgp4ecef.so.1 with its C header, CMake package and pkg-config
file, the manual pages and examples.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Regular expressions, read twice (here and in CPackSourceConfig.cmake):
# "\\\\." is a literal point.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git(/|$)")

set(SGP4ECEF_PACKAGE_MAINTAINER "the sgp4ecef authors <sgp4ecef@example.org>"
    CACHE STRING "Maintainer field of the Debian package: a packager puts in his own name and address")

# The date of this version's entry in CHANGELOG.md ("## [1.2.3] - 2026-12-14"),
# or today when it has none, in the form of a Debian changelog:
# "Mon, 14 Dec 2026 00:00:00 +0000".
function(sgp4ecef_release_date result)
    file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changes)
    string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
    if(changes MATCHES "\n## \\[${version_pattern}\\] - ([0-9]+)-0*([0-9]+)-0*([0-9]+)")
        set(year ${CMAKE_MATCH_1})
        set(month ${CMAKE_MATCH_2})
        set(day ${CMAKE_MATCH_3})
    else()
        string(TIMESTAMP year "%Y" UTC)
        string(TIMESTAMP month "%m" UTC)
        string(TIMESTAMP day "%d" UTC)
        string(REGEX REPLACE "^0" "" month "${month}")
        string(REGEX REPLACE "^0" "" day "${day}")
    endif()
    # Day of the week in the Gregorian calendar, 0 for Sunday (Sakamoto's
    # rule: January and February count as months of the year before).
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
    math(EXPR index "${month} - 1")
    list(GET month_offsets ${index} offset)
    list(GET month_names ${index} month_name)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${year} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    list(GET weekday_names ${weekday} weekday_name)
    if(day LESS 10)
        set(day "0${day}")
    endif()
    set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
endfunction()

if(NOT WIN32)
    set(SGP4ECEF_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/sgp4ecef)

    # Debian's copyright file in its machine-readable form, made from
    # LICENSE: the copyright line, then the licence text, each line
    # indented by one blank and an empty line written as " .".
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE sgp4ecef_copyright_line REGEX "^Copyright " LIMIT_COUNT 1)
    string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" SGP4ECEF_COPYRIGHT "${sgp4ecef_copyright_line}")
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE sgp4ecef_license)
    string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" sgp4ecef_license "${sgp4ecef_license}")
    string(STRIP "${sgp4ecef_license}" sgp4ecef_license)
    string(REPLACE "\n\n" "\n.\n" sgp4ecef_license "${sgp4ecef_license}")
    string(REPLACE "\n" "\n " SGP4ECEF_LICENSE_TEXT " ${sgp4ecef_license}")
    configure_file(${SGP4ECEF_PACKAGING_DIR}/debian/copyright.in
        ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

    # The package carries no Debian revision (a native package), so Debian
    # reads changelog.gz as a Debian changelog: an entry for this version
    # that points to CHANGELOG.md, dated as the release in CHANGELOG.md
    # (today while the version has no entry there).
    sgp4ecef_release_date(SGP4ECEF_RELEASE_DATE)
    configure_file(${SGP4ECEF_PACKAGING_DIR}/debian/changelog.in
        ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)

    set(sgp4ecef_doc_files ${PROJECT_BINARY_DIR}/packaging/copyright
        ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
    if(SGP4ECEF_GZIP)
        add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
            COMMAND ${SGP4ECEF_GZIP} -9nkf changelog
            DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging
            COMMENT "Compressing the Debian changelog"
            VERBATIM)
        add_custom_target(sgp4ecef_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
        list(APPEND sgp4ecef_doc_files ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
    else()
        list(APPEND sgp4ecef_doc_files ${PROJECT_BINARY_DIR}/packaging/changelog)
    endif()
    install(FILES ${sgp4ecef_doc_files} DESTINATION ${SGP4ECEF_DOC_DIR})
    # Every file the installed examples use: the manual pages' examples read
    # the element sets and the catalogue from here.
    install(FILES
        ${PROJECT_SOURCE_DIR}/examples/low_orbit.tle
        ${PROJECT_SOURCE_DIR}/examples/geostationary.tle
        ${PROJECT_SOURCE_DIR}/examples/catalogue.tle
        ${PROJECT_SOURCE_DIR}/examples/python_ctypes.py
        DESTINATION ${SGP4ECEF_DOC_DIR}/examples)
    install(FILES
        ${PROJECT_SOURCE_DIR}/examples/csharp/Sgp4Ecef.cs
        ${PROJECT_SOURCE_DIR}/examples/csharp/Program.cs
        ${PROJECT_SOURCE_DIR}/examples/csharp/README.md
        DESTINATION ${SGP4ECEF_DOC_DIR}/examples/csharp)
    # The reasons for the few lintian tags this package earns on purpose.
    install(FILES ${SGP4ECEF_PACKAGING_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME sgp4ecef)

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # sgp4ecef_<version>_<arch>.deb
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SGP4ECEF_PACKAGE_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Dependencies as dpkg-shlibdeps finds them in the binaries; a shlibs
    # file and the ldconfig trigger for the library.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${SGP4ECEF_PACKAGING_DIR}/debian/triggers)
else()
    # The Windows zip: programs (sgp4ecef-batch.exe through batch/) and DLL
    # in bin, the import library in lib, the headers, the sample element
    # sets and catalogue and the C# example, and the text files with DOS
    # line ends for Notepad.
    install(TARGETS sgp4ecef RUNTIME DESTINATION bin)
    install(TARGETS sgp4ecef_dll RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
    install(FILES ${PROJECT_SOURCE_DIR}/include/sgp4ecef.h
        ${PROJECT_BINARY_DIR}/include/sgp4ecef_version.h
        DESTINATION include)
    foreach(text IN ITEMS LICENSE:LICENSE.txt packaging/windows/README.txt:README.txt
                          CHANGELOG.md:CHANGELOG.txt)
        string(REPLACE ":" ";" text "${text}")
        list(GET text 0 source)
        list(GET text 1 target)
        file(READ ${PROJECT_SOURCE_DIR}/${source} content)
        # The README lists the DLL's exports (cmake/ExportTable.cmake).
        string(REPLACE "@DLL_EXPORTS@\n" "${SGP4ECEF_DLL_EXPORT_TEXT}" content "${content}")
        string(REPLACE "\n" "\r\n" content "${content}")
        file(WRITE ${PROJECT_BINARY_DIR}/packaging/${target} "${content}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
        install(FILES ${PROJECT_BINARY_DIR}/packaging/${target} DESTINATION .)
    endforeach()

    install(FILES ${PROJECT_SOURCE_DIR}/examples/low_orbit.tle
        ${PROJECT_SOURCE_DIR}/examples/geostationary.tle
        ${PROJECT_SOURCE_DIR}/examples/catalogue.tle
        DESTINATION examples)
    install(FILES ${PROJECT_SOURCE_DIR}/examples/csharp/Sgp4Ecef.cs
        ${PROJECT_SOURCE_DIR}/examples/csharp/Program.cs
        DESTINATION examples/csharp)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME sgp4ecef-${PROJECT_VERSION}-win64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

include(CPack)
