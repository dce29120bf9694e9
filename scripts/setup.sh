#!/bin/sh
# Installs the Debian packages the build and the tests need, when they are missing.
set -eu

packages="cmake make g++ pkg-config libgtest-dev qt6-base-dev libgl-dev libx11-dev
    qt6-svg-dev libqt6svg6"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
echo "Installing:$missing"
$as_root apt-get update -q
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q $missing
