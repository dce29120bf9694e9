#!/bin/sh
# Fails when a C++ source file differs from what .clang-format makes of it.
set -eu
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | grep -v '^fuzz/corpus/' | xargs clang-format --dry-run -Werror
