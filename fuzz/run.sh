#!/bin/sh
# Builds a fuzz target with clang and runs it for SECONDS (default 600) on FUZZ_JOBS worker
# processes (default 1), starting from its corpus and seeds:
#
#   fuzz/run.sh check_area [SECONDS]   whole check runs; corpus fuzz/corpus, seeds: examples
#   fuzz/run.sh check_both_ways [SECONDS]
#                                      the same inputs, also as list files, each read with the
#                                      token readers' fast paths on and off
#   fuzz/run.sh rtf_reader [SECONDS]   the RTF reader and writer; corpus fuzz/rtf_corpus,
#                                      seeds: the RTF test data
#   fuzz/run.sh lsp_message_reader [SECONDS]
#                                      the language server's message reader; corpus
#                                      fuzz/lsp_corpus, which holds its seeds
#
# New inputs collect in build-fuzz/corpus-TARGET; afterwards those of at most 1 KB that add
# coverage are merged into the target's corpus. A crash, timeout or memory overrun does not
# stop the run; each lands in fuzz/artifacts/TARGET-*.
set -eu
cd "$(dirname "$0")/.."
target="${1:?usage: fuzz/run.sh check_area|check_both_ways|rtf_reader|lsp_message_reader [SECONDS]}"
seconds="${2:-600}"
jobs="${FUZZ_JOBS:-1}"

case "$target" in
check_area | check_both_ways) corpus="fuzz/corpus" seeds="examples" options="-max_len=65536" ;;
rtf_reader)
    corpus="fuzz/rtf_corpus" seeds="tests/data/rtf"
    options="-max_len=16384 -dict=fuzz/rtf_reader.dict"
    ;;
lsp_message_reader)
    corpus="fuzz/lsp_corpus" seeds=""
    options="-max_len=16384 -dict=fuzz/lsp_message_reader.dict"
    ;;
*) echo "fuzz/run.sh: no fuzz target '$target'" >&2; exit 2 ;;
esac

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQCHECK_FUZZ=ON \
    -DZQCHECK_BUILD_SHELL=OFF > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${target}_fuzzer"
fuzzer="build-fuzz/fuzz/${target}_fuzzer"
found="build-fuzz/corpus-$target"
small="build-fuzz/small-$target"
mkdir -p "$found" "$small" "$corpus" fuzz/artifacts

# shellcheck disable=SC2086 # the options are words
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=256 -timeout=10 \
    $options -artifact_prefix="fuzz/artifacts/$target-" \
    -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    "$found" "$corpus" $seeds

find "$found" -type f -size -1025c -exec cp {} "$small/" \;
"$fuzzer" -merge=1 "$corpus" "$small"
