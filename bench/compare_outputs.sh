#!/bin/sh
# Compares two zqcheck-cli builds byte for byte: standard output, standard error and exit
# status, in every output format, on the fuzz corpus, the test and example areas, the
# benchmark's generated areas and damaged copies of them. Each corpus input is also read as a
# list file, and the areas are checked as one world. Prints the count of runs and every
# difference; exits 1 when any run differs. Formats the old build lacks are left out.
#
#   bench/compare_outputs.sh OLD_CLI NEW_CLI [CHECK_BENCH]
#
# CHECK_BENCH (default build/bench/check_bench) writes the generated areas.
set -eu
old="$(realpath "$1")"
new="$(realpath "$2")"
bench="$(realpath "${3:-$(dirname "$0")/../build/bench/check_bench}")"
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/generated" "$work/damaged"

for kind in $("$bench" --kinds); do
    "$bench" --write "$work/generated/$kind.are" "$kind"
    head -c 40000 "$work/generated/$kind.are" > "$work/generated/$kind-head.are"
done
seed=1
for area in examples/*.are tests/data/areas/*.are "$work"/generated/*-head.are; do
    python3 bench/mutate_area.py "$seed" 150 "$area" "$work/damaged"
    seed=$((seed + 1))
done

# compare SLOT NAME ARGUMENT...: runs both builds with the arguments, compares what they give
# and notes the run in SLOT's log.
compare() {
    slot="$1"
    name="$2"
    shift 2
    status=0
    "$old" "$@" > "$work/$slot.old.out" 2> "$work/$slot.old.err" || status=$?
    echo "$status" >> "$work/$slot.old.out"
    status=0
    "$new" "$@" > "$work/$slot.new.out" 2> "$work/$slot.new.err" || status=$?
    echo "$status" >> "$work/$slot.new.out"
    echo run >> "$work/$slot.runs"
    if ! cmp -s "$work/$slot.old.out" "$work/$slot.new.out" \
            || ! cmp -s "$work/$slot.old.err" "$work/$slot.new.err"; then
        echo "differs: $name: $*" | tee -a "$work/differences"
    fi
}

# compare_slice SLOT: every input whose place in the list leaves SLOT when divided by the slots.
compare_slice() {
    index=0
    for file in fuzz/corpus/* examples/*.are tests/data/areas/*.are "$work"/generated/*.are \
            "$work"/damaged/*; do
        index=$((index + 1))
        [ $((index % slots)) -eq "$1" ] || continue
        for format in $formats; do
            compare "$1" "$format" --format="$format" "$file"
        done
        case "$file" in
        fuzz/corpus/*) compare "$1" "list file" --constants "$file" \
            tests/data/areas/every-section.are ;;
        esac
    done
}

formats=""
for format in report gcc json sarif; do
    if "$old" --format="$format" examples/midgaard-docks.are > /dev/null 2>&1; then
        formats="$formats $format"
    fi
done

slots=8
touch "$work/differences"
for slot in $(seq 0 $((slots - 1))); do
    compare_slice "$slot" &
done
wait
if "$old" --world examples/midgaard-docks.are > /dev/null 2>&1; then
    for format in $formats; do
        compare world "world $format" --world --format="$format" examples/*.are \
            tests/data/areas/*.are "$work"/generated/*.are
    done
fi

runs="$(cat "$work"/*.runs | wc -l)"
differences="$(wc -l < "$work/differences")"
echo "$runs runs, $differences differ"
[ "$differences" -eq 0 ]
