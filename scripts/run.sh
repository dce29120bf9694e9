#!/bin/sh
# Sets up, builds zqcheck-cli and checks a bundled example area.
set -eu
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$(nproc)" --target zqcheck-cli zqcheck > /dev/null
build/src/cli/zqcheck-cli "${1:-examples/midgaard-docks.are}"
