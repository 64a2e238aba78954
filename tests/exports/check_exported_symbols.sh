#!/bin/sh
# Passes when the shared library's dynamic symbol table defines exactly the
# functions of the public header and nothing else (the linker's version node
# aside). The list is the one the build writes from the header's
# SGP4ECEF_API declarations (cmake/ExportTable.cmake), the same list the
# Windows DLL's check reads.
#
#   check_exported_symbols.sh PATH/libsgp4ecef.so PATH/exported_functions.txt
set -eu
library=$1
list=$2

defined=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sed 's/@.*//' | sort)
expected=$(cut -d' ' -f1 "$list" | sort)

if [ -z "$expected" ] || [ "$defined" != "$expected" ]; then
    echo "exported symbols differ from the functions of the header:" >&2
    work=$(mktemp -d)
    echo "$expected" >"$work/header"
    echo "$defined" >"$work/library"
    diff "$work/header" "$work/library" >&2 || true
    rm -rf "$work"
    exit 1
fi
echo "exports: $(echo $defined)"
