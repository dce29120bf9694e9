#!/bin/sh
# Installs the Debian packages the build and the tests need, when they are missing.
set -eu

# python3-jsonschema validates the SARIF output; npm fetches the SARIF schema for that test.
# poppler-utils reads printed PDF files back in the printing tests.
# libxml2-utils (xmllint) reads the room map's SVG back as XML.
# fonts-dejavu-core gives the font-list tests a known set of faces.
# libwv-dev reads Word 6 documents in the Word 6 converter; its tests write compound files
# with libgsf-1-dev.
# clang-format (with git to list the sources) checks the source form; clang with its
# sanitizer and fuzzer runtimes (libclang-rt-14-dev) builds the fuzz targets.
# nlohmann-json3-dev reads and writes the language server's JSON; its tests drive it from the
# real clients of neovim and of emacs-nox with elpa-eglot.
# The registration tests read back what they registered with the desktop's own tools:
# xdg-mime (with mimetype from libfile-mimeinfo-perl), gio, desktop-file-validate and the
# two database builders.
# help2man writes the manual pages from each program's --help; man-db shows them in a test.
# A test makes the Debian package (dpkg-dev and file for its dependencies) and checks it with
# lintian.
# The completion test runs bash with bash-completion's library, and zsh to parse ours.
# A print test runs a CUPS daemon of its own (cups-daemon, cups-client) with a cups-pdf queue.
# librsvg2-bin renders the icons' PNG sizes at build time; appstream validates the metainfo.
packages="cmake make g++ pkg-config libgtest-dev qt6-base-dev libgl-dev libx11-dev libwv-dev
    libgsf-1-dev clang-format clang libclang-rt-14-dev git nlohmann-json3-dev neovim emacs-nox elpa-eglot
    qt6-svg-dev libqt6svg6 python3-jsonschema poppler-utils libxml2-utils fonts-dejavu-core
    shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl libglib2.0-bin
    help2man man-db dpkg-dev file lintian librsvg2-bin appstream bash-completion zsh
    cups-daemon cups-client printer-driver-cups-pdf"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $package"
    fi
done
# A Node.js from elsewhere may bring its own npm; Debian's is needed only without one.
command -v npm > /dev/null || missing="$missing npm"
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
echo "Installing:$missing"
$as_root apt-get update -q
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q $missing
