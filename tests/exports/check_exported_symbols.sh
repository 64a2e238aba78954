#!/bin/sh
# Passes when the shared library's dynamic symbol table defines exactly the
# two batch functions and nothing else (the linker's version node aside).
#
#   check_exported_symbols.sh PATH/libsgp4ecef.so
set -eu
library=$1

defined=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sed 's/@.*//' | sort)
expected=$(printf '%s\n' GenerateXYZByPeriod GenerateXYZByTimes)

if [ "$defined" != "$expected" ]; then
    echo "exported symbols differ from the two batch functions:" >&2
    echo "$defined" >&2
    exit 1
fi
echo "exports: $(echo $defined)"
