#!/bin/sh
# Builds the fuzz target with clang and runs it for SECONDS (default 600), adding what it
# finds to fuzz/corpus. Crashes land in fuzz/artifacts/.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-600}"

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQCHECK_FUZZ=ON \
    -DZQCHECK_BUILD_SHELL=OFF > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target check_area_fuzzer
mkdir -p fuzz/corpus fuzz/artifacts
build-fuzz/fuzz/check_area_fuzzer -max_total_time="$seconds" -rss_limit_mb=1024 \
    -malloc_limit_mb=256 -max_len=65536 -timeout=10 -artifact_prefix=fuzz/artifacts/ \
    -jobs="${FUZZ_JOBS:-1}" -workers="${FUZZ_JOBS:-1}" fuzz/corpus examples
