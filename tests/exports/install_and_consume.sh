#!/bin/sh
# Installs the project into a prefix and uses the installed copy the ways a
# foreign program would.
#
#   install_and_consume.sh install    PREFIX BUILD_DIR CMAKE
#   install_and_consume.sh dlopen     PREFIX DLOPEN_HOST
#   install_and_consume.sh cmake      PREFIX CONSUMER_SOURCE_DIR CMAKE
#   install_and_consume.sh pkg-config PREFIX CONSUMER_SOURCE_DIR
#
# install     a fresh `cmake --install` of BUILD_DIR into PREFIX
# dlopen      the C host loads PREFIX's library by path
# cmake       configures, builds and runs a project that uses find_package
# pkg-config  builds and runs a program from the flags of sgp4ecef.pc
set -eu
mode=$1
prefix=$2

# The installed library, wherever the install put it (lib or lib/<triplet>);
# not the copy an install with the Python package puts beside it.
installed_library() {
    found=$(find "$prefix" -name 'libsgp4ecef.so' -not -path '*/python*' | head -n 1)
    if [ -z "$found" ]; then
        echo "no libsgp4ecef.so under $prefix" >&2
        exit 1
    fi
    echo "$found"
}

case $mode in
install)
    build_dir=$3
    cmake_command=$4
    rm -rf "$prefix"
    "$cmake_command" --install "$build_dir" --prefix "$prefix"
    for file in bin/sgp4ecef include/sgp4ecef.h; do
        [ -e "$prefix/$file" ] || { echo "missing after install: $file" >&2; exit 1; }
    done
    installed_library >/dev/null
    ;;
dlopen)
    host=$3
    "$host" "$(installed_library)"
    ;;
cmake)
    source_dir=$3
    cmake_command=$4
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    "$cmake_command" -S "$source_dir" -B "$work" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    "$cmake_command" --build "$work" >/dev/null
    "$work/consumer"
    ;;
pkg-config)
    source_dir=$3
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    pc_dir=$(dirname "$(find "$prefix" -name sgp4ecef.pc | head -n 1)")
    PKG_CONFIG_PATH="$pc_dir" make -s -C "$source_dir" BUILD_DIR="$work"
    lib_dir=$(dirname "$(installed_library)")
    LD_LIBRARY_PATH="$lib_dir" "$work/consumer"
    ;;
*)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
