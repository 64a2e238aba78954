# The exported functions, one list for every platform: the functions that
# include/sgp4ecef.h declares with SGP4ECEF_API, in the header's order, each
# with its DLL ordinal from windows/dll_ordinals.txt. Read when the build is
# configured; the header and the table are configure dependencies, so an
# edit of either writes everything again at the next build:
#
#   <build>/exports/sgp4ecef.map          version script of libsgp4ecef.so
#   <build>/windows/sgp4ecef.def          export table of sgp4ecef.dll
#   <build>/exports/exported_functions.txt  "name ordinal" a line, header
#                                         order: the list the symbol checks
#                                         of both platforms expect
#
# and the variables SGP4ECEF_EXPORTED_FUNCTIONS (the names),
# SGP4ECEF_EXPORT_MAP, SGP4ECEF_DLL_DEF, SGP4ECEF_EXPORT_LIST (the three
# files), SGP4ECEF_DLL_LAST_ORDINAL and SGP4ECEF_DLL_EXPORT_TEXT (ordinal
# and name a line, for the Windows zip's README). Nothing can be exported on one
# platform and not on the other: a function of the header is in all three.
# One that has no ordinal yet gets the next free one in this build, with a
# warning, and the check below fails until the table has its line.
#
# The check (a test of both builds, and by hand):
#
#   cmake -DHEADER=include/sgp4ecef.h -DORDINALS=windows/dll_ordinals.txt
#         -DDOCS=docs/windows-exports.md -P cmake/ExportTable.cmake
#
# fails, naming each, when a function of the header has no ordinal, the
# table names a function the header does not declare, the ordinals are not
# 1, 2, 3, ... in the table's order, or the documentation page has no row
# "| ordinal | `name` |" for a function.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)  # the project's policies in script mode too
endif()

# The names of the functions `header` declares SGP4ECEF_API, in its order.
# A declaration is a line that starts with SGP4ECEF_API and reads
# "SGP4ECEF_API <type> SGP4ECEF_CALL <name>(" (line breaks allowed between
# the words); one that does not read so stops the configuration, so that no
# declaration is silently left out.
function(sgp4ecef_header_exports header out_names)
    file(READ ${header} text)
    string(REGEX MATCHALL "(^|\n)SGP4ECEF_API[ \t]" declarations "${text}")
    string(REGEX MATCHALL
        "\nSGP4ECEF_API[ \t][^;{(#]*SGP4ECEF_CALL[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*\\("
        found "${text}")
    set(names)
    foreach(declaration IN LISTS found)
        string(REGEX REPLACE ".*SGP4ECEF_CALL[ \t\r\n]+([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\($" "\\1"
            name "${declaration}")
        list(APPEND names ${name})
    endforeach()
    list(LENGTH declarations declared)
    list(LENGTH names read)
    if(NOT declared EQUAL read)
        message(FATAL_ERROR "${header}: ${declared} lines start with SGP4ECEF_API, but only ${read} "
            "read as \"SGP4ECEF_API <type> SGP4ECEF_CALL <name>(\" (${names})")
    endif()
    set(${out_names} ${names} PARENT_SCOPE)
endfunction()

# The table's names and ordinals, in its order, and what is wrong with its
# lines (a list of texts, empty when nothing).
function(sgp4ecef_read_ordinals table out_names out_ordinals out_problems)
    file(STRINGS ${table} lines)
    set(names)
    set(ordinals)
    set(problems)
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(line MATCHES "^[ \t]*(#|$)")
            continue()
        endif()
        if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([0-9]+)[ \t]*$")
            list(APPEND problems "${table}:${line_number}: not \"name ordinal\": ${line}")
            continue()
        endif()
        list(APPEND names ${CMAKE_MATCH_1})
        list(APPEND ordinals ${CMAKE_MATCH_2})
        list(LENGTH ordinals count)
        if(NOT CMAKE_MATCH_2 EQUAL count)
            string(CONCAT problem "${table}:${line_number}: ${CMAKE_MATCH_1} has ordinal "
                "${CMAKE_MATCH_2}, but the table's ordinals are 1, 2, 3, ... in its order (this "
                "line would be ${count}): an ordinal is never changed or given twice")
            list(APPEND problems "${problem}")
        endif()
    endforeach()
    set(${out_names} ${names} PARENT_SCOPE)
    set(${out_ordinals} ${ordinals} PARENT_SCOPE)
    set(${out_problems} ${problems} PARENT_SCOPE)
endfunction()

# The header's functions with their ordinals ("name=ordinal", header order),
# and the problems of the header, the table and, when given, the page.
function(sgp4ecef_export_ordinals header table docs out_pairs out_problems)
    sgp4ecef_header_exports(${header} functions)
    sgp4ecef_read_ordinals(${table} table_names table_ordinals problems)
    set(next 0)  # the highest ordinal given
    foreach(ordinal IN LISTS table_ordinals)
        if(ordinal GREATER next)
            set(next ${ordinal})
        endif()
    endforeach()
    set(pairs)
    foreach(name IN LISTS functions)
        list(FIND table_names ${name} index)
        if(index EQUAL -1)
            math(EXPR next "${next} + 1")
            set(ordinal ${next})
            string(CONCAT problem "${name} (${header}) has no ordinal in ${table}: add the "
                "line \"${name} ${ordinal}\" at its end")
            list(APPEND problems "${problem}")
        else()
            list(GET table_ordinals ${index} ordinal)
        endif()
        list(APPEND pairs "${name}=${ordinal}")
        if(docs AND NOT EXISTS ${docs})
            continue()
        elseif(docs)
            file(READ ${docs} page)
            string(REGEX MATCH "\\|[ \t]*${ordinal}[ \t]*\\|[ \t]*`${name}`" row "${page}")
            if(NOT row)
                list(APPEND problems "${docs} has no row \"| ${ordinal} | `${name}` |\"")
            endif()
        endif()
    endforeach()
    foreach(name IN LISTS table_names)
        if(NOT name IN_LIST functions)
            list(APPEND problems "${table} names ${name}, which ${header} does not declare SGP4ECEF_API")
        endif()
    endforeach()
    if(docs AND NOT EXISTS ${docs})
        list(APPEND problems "${docs} is missing")
    endif()
    set(${out_pairs} ${pairs} PARENT_SCOPE)
    set(${out_problems} ${problems} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    # The check.
    foreach(argument IN ITEMS HEADER ORDINALS)
        if(NOT DEFINED ${argument})
            message(FATAL_ERROR "usage: cmake -DHEADER=... -DORDINALS=... [-DDOCS=...] -P ExportTable.cmake")
        endif()
    endforeach()
    sgp4ecef_export_ordinals(${HEADER} ${ORDINALS} "${DOCS}" pairs problems)
    list(LENGTH pairs count)
    if(problems)
        foreach(problem IN LISTS problems)
            message("FAIL: ${problem}")
        endforeach()
        message(FATAL_ERROR "the exported functions and their ordinals disagree")
    endif()
    message("exports: ${count} functions of the header, each with its ordinal: ${pairs}")
    return()
endif()

# The build: the three files and the variables.
set(sgp4ecef_export_header ${PROJECT_SOURCE_DIR}/include/sgp4ecef.h)
set(sgp4ecef_export_table ${PROJECT_SOURCE_DIR}/windows/dll_ordinals.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${sgp4ecef_export_header} ${sgp4ecef_export_table})
sgp4ecef_export_ordinals(${sgp4ecef_export_header} ${sgp4ecef_export_table} "" pairs problems)
foreach(problem IN LISTS problems)
    message(WARNING "exports: ${problem} (test exports.ordinal_table fails until it is fixed)")
endforeach()

# Writes `content` to `path` unless it holds it already, so that a configure
# that changes nothing relinks nothing.
function(sgp4ecef_write_if_changed path content)
    if(EXISTS ${path})
        file(READ ${path} old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE ${path} "${content}")
endfunction()

set(SGP4ECEF_EXPORTED_FUNCTIONS)
set(SGP4ECEF_DLL_LAST_ORDINAL 0)
string(CONCAT map "/* The shared library exports the functions of include/sgp4ecef.h and\n"
    " * nothing else. Written by cmake/ExportTable.cmake from the header. */\n"
    "{\n  global:\n")
string(CONCAT def "; Exports of sgp4ecef.dll: the functions of include/sgp4ecef.h under their\n"
    "; plain names, at the fixed ordinals of windows/dll_ordinals.txt. Written by\n"
    "; cmake/ExportTable.cmake from the two.\n"
    "LIBRARY sgp4ecef.dll\nEXPORTS\n")
set(list_text "")
set(def_lines)
foreach(pair IN LISTS pairs)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 name)
    list(GET pair 1 ordinal)
    list(APPEND SGP4ECEF_EXPORTED_FUNCTIONS ${name})
    if(ordinal GREATER SGP4ECEF_DLL_LAST_ORDINAL)
        set(SGP4ECEF_DLL_LAST_ORDINAL ${ordinal})
    endif()
    string(APPEND map "    ${name};\n")
    string(LENGTH ${ordinal} digits)
    string(SUBSTRING "00000${ordinal}" ${digits} 5 key)  # five digits: sorts as the numbers
    list(APPEND def_lines "${key} ${name} @${ordinal}")
    string(APPEND list_text "${name} ${ordinal}\n")
endforeach()
list(SORT def_lines)  # the DLL's table in ordinal order
set(SGP4ECEF_DLL_EXPORT_TEXT "")
foreach(line IN LISTS def_lines)
    string(SUBSTRING "${line}" 6 -1 line)
    string(APPEND def "    ${line}\n")
    string(REGEX REPLACE "^(.*) @(.*)$" "\\2" ordinal "${line}")
    string(REGEX REPLACE "^(.*) @(.*)$" "\\1" name "${line}")
    string(LENGTH "${ordinal}" digits)
    math(EXPR padding "4 - ${digits}")
    string(REPEAT " " ${padding} spaces)
    string(APPEND SGP4ECEF_DLL_EXPORT_TEXT "  ${spaces}${ordinal}  ${name}\n")
endforeach()
string(APPEND map "  local:\n    *;\n};\n")

set(SGP4ECEF_EXPORT_MAP ${PROJECT_BINARY_DIR}/exports/sgp4ecef.map)
set(SGP4ECEF_DLL_DEF ${PROJECT_BINARY_DIR}/windows/sgp4ecef.def)
set(SGP4ECEF_EXPORT_LIST ${PROJECT_BINARY_DIR}/exports/exported_functions.txt)
sgp4ecef_write_if_changed(${SGP4ECEF_EXPORT_MAP} "${map}")
sgp4ecef_write_if_changed(${SGP4ECEF_DLL_DEF} "${def}")
sgp4ecef_write_if_changed(${SGP4ECEF_EXPORT_LIST} "${list_text}")
