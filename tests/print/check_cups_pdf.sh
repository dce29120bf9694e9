#!/bin/sh
# Prints an area with the editor through CUPS to a cups-pdf queue, as a user's print goes:
# a CUPS daemon of the test's own (its own socket and folders, so the system's printers are
# never touched), a queue without a default first, where /p must name the queue, then the
# queue made the default. The job carries the file's name, which cups-pdf names its PDF by;
# the PDF has the pages the editor laid out. Needs root: cups-pdf runs as root under cupsd.
# Usage: check_cups_pdf.sh EDITOR
set -eu
editor=$(readlink -f "$1")

if [ "$(id -u)" -ne 0 ] || ! command -v cupsd > /dev/null ||
    [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "skipped: needs root, cupsd and cups-pdf"
    exit 77
fi
failed=0
fail() {
    echo "$*"
    failed=1
}

scratch=$(mktemp -d)
# Filters run as the lp user, who must reach the spool.
chmod 755 "$scratch"
mkdir -p "$scratch/etc/ppd" "$scratch/spool" "$scratch/cache" "$scratch/state" "$scratch/log" \
    "$scratch/tmp" "$scratch/work/config" "$scratch/work/data" "$scratch/work/run"
chmod 1777 "$scratch/tmp"
chgrp lp "$scratch/spool" "$scratch/cache" "$scratch/state"
chmod 710 "$scratch/spool"
chmod 700 "$scratch/work/run"
cat > "$scratch/etc/cupsd.conf" << CONF
Listen $scratch/cups.sock
Browsing No
LogLevel info
DefaultAuthType None
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$scratch/etc/cups-files.conf" << CONF
ServerRoot $scratch/etc
RequestRoot $scratch/spool
CacheDir $scratch/cache
StateDir $scratch/state
TempDir $scratch/tmp
ErrorLog $scratch/log/error_log
AccessLog $scratch/log/access_log
PageLog $scratch/log/page_log
CONF
cupsd -f -c "$scratch/etc/cupsd.conf" -s "$scratch/etc/cups-files.conf" < /dev/null \
    > "$scratch/log/cupsd.out" 2>&1 &
cupsd_pid=$!
# cups-pdf writes a job of a user the system does not know to its anonymous folder.
title=zqprint-$$-docks.are
output_dir=/var/spool/cups-pdf/ANONYMOUS
trap 'kill $cupsd_pid; wait $cupsd_pid; rm -f "$output_dir/$title"*; rm -rf "$scratch"' EXIT
export CUPS_SERVER="$scratch/cups.sock" CUPS_USER=zqcheck-test-no-such-user
export XDG_CONFIG_HOME="$scratch/work/config" XDG_DATA_HOME="$scratch/work/data"
export XDG_RUNTIME_DIR="$scratch/work/run" QT_QPA_PLATFORM=offscreen
tries=0
until [ -S "$scratch/cups.sock" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { cat "$scratch/log/cupsd.out"; echo "cupsd did not start"; exit 1; }
    sleep 0.1
done
lpadmin -p zqpdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2> /dev/null

cd "$scratch/work"
{
    printf '#AREA'
    for word in $(seq 40); do printf ' harbour%s' "$word"; done
    printf '~\n'
    for line in $(seq 70); do printf 'Line %s of the docks~\n' "$line"; done
    printf '#$\n'
} > "$title"

# No default yet: the editor says so on standard error, naming the queue, and shows the same
# in a box that nobody here answers, so it is ended once the words are out.
"$editor" /p "$title" > "$scratch/no-default.out" 2>&1 &
editor_pid=$!
tries=0
until grep -q "No printer is the default. The printers are: zqpdf." "$scratch/no-default.out"; do
    tries=$((tries + 1))
    if [ $tries -gt 150 ]; then
        fail "/p without a default queue: $(cat "$scratch/no-default.out")"
        break
    fi
    sleep 0.2
done
kill $editor_pid 2> /dev/null || true
wait $editor_pid 2> /dev/null || true

lpadmin -d zqpdf
"$editor" /p "$title" > "$scratch/print.out" 2>&1 || fail "/p failed: $(cat "$scratch/print.out")"
tries=0
while [ -n "$(lpstat -W not-completed -o)" ]; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || { fail "the job did not finish"; break; }
    sleep 0.2
done
grep -q " $title " "$scratch/log/page_log" ||
    fail "no job named $title: $(cat "$scratch/log/page_log" 2> /dev/null)"
set -- "$output_dir/$title"*.pdf
if [ -f "$1" ]; then
    info=$(pdfinfo "$1" 2> /dev/null)
    printf '%s\n' "$info" | grep -q "^Title: *($title)\$" || fail "the PDF's title: $info"
    printf '%s\n' "$info" | grep -q "^Pages: *2\$" || fail "the PDF's pages: $info"
else
    fail "cups-pdf wrote no PDF named after the job: $(ls "$output_dir")"
    grep -E "^E|Job" "$scratch/log/error_log" | tail -20
fi
exit $failed
