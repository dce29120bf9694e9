#!/bin/sh
# Builds the fuzz target with clang and runs it for SECONDS (default 600) on FUZZ_JOBS workers
# (default 1), starting from fuzz/corpus and the examples. New inputs collect in
# build-fuzz/corpus; afterwards those of at most 1 KB that add coverage are merged into
# fuzz/corpus. Crashes land in fuzz/artifacts/.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-600}"
jobs="${FUZZ_JOBS:-1}"

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQCHECK_FUZZ=ON \
    -DZQCHECK_BUILD_SHELL=OFF > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target check_area_fuzzer
fuzzer=build-fuzz/fuzz/check_area_fuzzer
mkdir -p build-fuzz/corpus build-fuzz/small fuzz/corpus fuzz/artifacts

"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -max_len=65536 -timeout=10 -artifact_prefix=fuzz/artifacts/ \
    -jobs="$jobs" -workers="$jobs" build-fuzz/corpus fuzz/corpus examples

find build-fuzz/corpus -type f -size -1025c -exec cp {} build-fuzz/small/ \;
"$fuzzer" -merge=1 fuzz/corpus build-fuzz/small
