# Manual pages, written by hand in roff in man/ (sgp4ecef-batch.1's OPTIONS
# from batch/option_descriptions.cpp, kept equal by a test):
#
#   sgp4ecef.1        the console program (always)
#   sgp4ecef-batch.1  the companion program (when its target is built)
#
# The pages in man/ are valid as they stand (`man -l man/sgp4ecef.1`): the
# footer of each .TH line is the package name, "sgp4ecef". The build adds
# the project version to it ("sgp4ecef 1.0.0"), so that the version is
# written once, in the project() line; then each page is compressed with
# gzip -9n (no name, no time stamp: the same bytes on every build, as Debian
# wants its manual pages) and installed under share/man/man1. The
# uncompressed page with the version stays in build/man for `man -l`.

if(WIN32)
    return()
endif()
include(GNUInstallDirs)

set(SGP4ECEF_MANUAL_PAGES sgp4ecef.1)
if(TARGET sgp4ecef-batch)
    list(APPEND SGP4ECEF_MANUAL_PAGES sgp4ecef-batch.1)
endif()

find_program(SGP4ECEF_GZIP gzip)
set(SGP4ECEF_MANUAL_DIR ${PROJECT_BINARY_DIR}/man)
set(sgp4ecef_installed_pages)
foreach(page IN LISTS SGP4ECEF_MANUAL_PAGES)
    file(READ ${PROJECT_SOURCE_DIR}/man/${page} text)
    string(REGEX REPLACE "(\n\\.TH [^\n]*)\"sgp4ecef\"" "\\1\"sgp4ecef ${PROJECT_VERSION}\"" versioned "${text}")
    if(versioned STREQUAL text)
        message(FATAL_ERROR "man/${page}: the .TH line has no footer \"sgp4ecef\" for the version")
    endif()
    # Written through configure_file, so that an unchanged page keeps its
    # time stamp and is not compressed again.
    file(WRITE ${SGP4ECEF_MANUAL_DIR}/${page}.versioned "${versioned}")
    configure_file(${SGP4ECEF_MANUAL_DIR}/${page}.versioned ${SGP4ECEF_MANUAL_DIR}/${page} COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/${page})
    if(SGP4ECEF_GZIP)
        add_custom_command(OUTPUT ${SGP4ECEF_MANUAL_DIR}/${page}.gz
            COMMAND ${SGP4ECEF_GZIP} -9nkf ${page}
            DEPENDS ${SGP4ECEF_MANUAL_DIR}/${page}
            WORKING_DIRECTORY ${SGP4ECEF_MANUAL_DIR}
            COMMENT "Compressing the manual page ${page}"
            VERBATIM)
        list(APPEND sgp4ecef_installed_pages ${SGP4ECEF_MANUAL_DIR}/${page}.gz)
    else()
        list(APPEND sgp4ecef_installed_pages ${SGP4ECEF_MANUAL_DIR}/${page})
    endif()
endforeach()

add_custom_target(sgp4ecef_manuals ALL DEPENDS ${sgp4ecef_installed_pages})
install(FILES ${sgp4ecef_installed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
