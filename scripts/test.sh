#!/bin/sh
# Sets up, checks the source form, builds everything with warnings as errors and runs every
# test, then builds everything again under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there too.
set -eu
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check_format.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZQCHECK_WERROR=ON
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZQCHECK_WERROR=ON \
    -DZQCHECK_SANITIZE=ON -DZQCHECK_BUILD_SHELL=ON
cmake --build build-sanitize -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
