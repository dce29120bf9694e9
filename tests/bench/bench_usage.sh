#!/bin/sh
# Each benchmark explains itself with --help and refuses an option it does not take, naming
# it, before it measures or writes anything.
#   bench_usage.sh BENCH...
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
for bench in "$@"; do
    name=$(basename "$bench")
    out=$("$bench" --help) || fail "$name --help exits with $?"
    case "$out" in "usage: $name"*) ;; *) fail "$name --help prints: $out" ;; esac

    err=$("$bench" --no-such-option 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] || fail "$name: an unknown option exits with $status"
    case "$err" in
    "$name: unknown option '--no-such-option'
usage: $name"*) ;;
    *) fail "$name: an unknown option prints: $err" ;;
    esac
    [ -z "$(ls -A)" ] || fail "$name left $(ls -A) behind"
done
echo "bench usage: ok"
