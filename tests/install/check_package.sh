#!/bin/sh
# Builds the Debian package from the build folder and runs Debian's package checker on it:
# fails on any error or warning lintian reports. Its notes are shown for the reader.
# Usage: check_package.sh BUILD
set -eu
build=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" > "$scratch/cpack.log" 2>&1
then
    cat "$scratch/cpack.log"
    echo "cpack could not make the package"
    exit 1
fi
set -- "$scratch"/*.deb
[ -f "$1" ] || { echo "cpack made no package"; exit 1; }
lintian --fail-on error,warning --display-info "$1"
