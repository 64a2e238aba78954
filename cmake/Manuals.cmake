# Manual pages, written by hand in roff in man/:
#
#   sgp4ecef.1        the console program (always)
#   sgp4ecef-batch.1  the companion program (when its target is built)
#
# Each page is configured with @ONLY, so a .TH line that names
# @PROJECT_VERSION@ carries the project version; then compressed with
# gzip -9n (no name, no time stamp: the same bytes on every build, as Debian
# wants its manual pages) and installed under share/man/man1. The
# uncompressed page stays in build/man for `man -l`.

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
    configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${SGP4ECEF_MANUAL_DIR}/${page} @ONLY)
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
