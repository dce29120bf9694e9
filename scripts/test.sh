#!/bin/sh
# Sets up, checks the source form, builds everything with warnings as errors and runs every
# test, then builds everything again under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there too. Last, the fuzz targets are built with clang and run over every
# input of their corpora.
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

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQCHECK_WERROR=ON \
    -DZQCHECK_FUZZ=ON -DZQCHECK_BUILD_SHELL=OFF
for target in check_area check_both_ways rtf_reader lsp_message_reader; do
    cmake --build build-fuzz -j"$jobs" --target "${target}_fuzzer"
done
# Files named one by one are each run once, and nothing is written into the corpora. Each
# input is a line of the log, shown only when one fails.
run_corpus() {
    target="$1"
    shift
    if ! find "$@" -type f -print0 | xargs -0 "build-fuzz/fuzz/${target}_fuzzer" \
        -rss_limit_mb=1024 -timeout=10 > "build-fuzz/$target.log" 2>&1; then
        tail -n 60 "build-fuzz/$target.log"
        echo "The $target fuzz target failed on an input of its corpus." >&2
        exit 1
    fi
    echo "The $target fuzz target ran $(grep -c '^Executed' "build-fuzz/$target.log") inputs."
}
run_corpus check_area fuzz/corpus examples
run_corpus check_both_ways fuzz/corpus examples
run_corpus rtf_reader fuzz/rtf_corpus tests/data/rtf
run_corpus lsp_message_reader fuzz/lsp_corpus
