#!/bin/sh
# check_bench explains itself with --help and names what is wrong with a bad argument; it
# never ends on an uncaught exception.
#   check_bench_usage.sh CHECK_BENCH
set -u
bench="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$bench" --help) || fail "--help exits with $?"
case "$out" in "usage: check_bench"*) ;; *) fail "--help prints: $out" ;; esac

err=$("$bench" --no-such-option 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status"
case "$err" in "usage: check_bench"*) ;; *) fail "an unknown option prints: $err" ;; esac

err=$("$bench" /nonexistent/folder 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "a missing folder exits with $status"
[ "$err" = "check_bench: /nonexistent/folder: not a folder" ] || fail "a missing folder: $err"

kind=$("$bench" --kinds | head -n 1)
err=$("$bench" --write /nonexistent/folder/x.are "$kind" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "an unwritable file exits with $status"
[ "$err" = "check_bench: cannot write /nonexistent/folder/x.are" ] || fail "--write: $err"
echo "check_bench usage: ok"
