#!/bin/sh
# Installs the build into a scratch prefix and checks the installed tree: every file in its
# usual place, the command a link to the editor beside its converters, nothing left unresolved
# by the system's loader, the desktop entry and the area type accepted by the desktop's tools,
# the icons at every size (PNG) and without text that needs fonts (SVG), the metainfo accepted
# by the software centres' validator, its release and the changelog's the program's version,
# the manual pages rendered by man with every option of the program's help, the installed
# zqcheck-cli checking an area, and the installed zqcheck-lsp too, its diagnostics linking to
# the installed help pages.
# Usage: check_install.sh BUILD SOURCE PREFIX BINDIR PROGRAMDIR DATADIR DOCDIR
set -eu
build=$1 source=$2 prefix=$3 bindir=$4 programdir=$5 datadir=$6 docdir=$7

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
failed=0
fail() {
    echo "$*"
    failed=1
}

icons=$datadir/icons/hicolor/scalable
for path in "$bindir/zqcheck-cli" "$bindir/zqcheck-lsp" "$bindir/zqcheck" \
    "$programdir/zqcheck" \
    "$datadir/applications/zqcheck.desktop" "$datadir/mime/packages/zqcheck.xml" \
    "$icons/apps/zqcheck.svg" "$icons/mimetypes/text-x-zq-area.svg" \
    "$icons/mimetypes/zqcheck-document.svg" "$docdir/README.md" \
    "$datadir/man/man1/zqcheck-cli.1.gz" "$datadir/man/man1/zqcheck-lsp.1.gz" \
    "$datadir/man/man1/zqcheck.1.gz" \
    "$docdir/examples/midgaard-docks.are" "$docdir/examples/common-mistakes.are" \
    "$datadir/bash-completion/completions/zqcheck-cli" \
    "$datadir/zsh/vendor-completions/_zqcheck-cli"; do
    [ -f "$prefix/$path" ] || fail "not installed: $path"
done
theme=$datadir/icons/hicolor
for icon in apps/zqcheck mimetypes/text-x-zq-area mimetypes/zqcheck-document; do
    for size in 16 24 32 48 64 128 256; do
        png=$prefix/$theme/${size}x$size/$icon.png
        case $(file -b "$png") in
            "PNG image data, $size x $size,"*) ;;
            *) fail "no $size px icon: $theme/${size}x$size/$icon.png" ;;
        esac
    done
    ! grep -q '<text' "$prefix/$theme/scalable/$icon.svg" ||
        fail "$icon.svg draws text, which depends on the fonts installed"
done
# The converters' build folder holds the libraries and helper programs among its own files.
for converter in "$build"/converters/*; do
    case $converter in
        *.so) ;;
        *) [ -f "$converter" ] && [ -x "$converter" ] || continue ;;
    esac
    name=$(basename "$converter")
    [ -f "$prefix/$programdir/converters/$name" ] || fail "converter not installed: $name"
done
[ "$(readlink -f "$prefix/$bindir/zqcheck")" = "$(readlink -f "$prefix/$programdir/zqcheck")" ] ||
    fail "$bindir/zqcheck does not lead to $programdir/zqcheck"
case $(readlink "$prefix/$bindir/zqcheck") in
    /*) fail "$bindir/zqcheck is an absolute link: the tree cannot move" ;;
esac
diff -r "$source/resources/help" "$prefix/$docdir/help" || fail "help pages differ"

for binary in "$prefix/$bindir/zqcheck-cli" "$prefix/$bindir/zqcheck-lsp" \
    "$prefix/$programdir/zqcheck" \
    "$prefix/$programdir"/converters/*; do
    [ -e "$binary" ] || continue
    ! ldd "$binary" | grep "not found" || fail "unresolved libraries: $binary"
done

desktop-file-validate "$prefix/$datadir/applications/zqcheck.desktop" ||
    fail "the desktop entry is not valid"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The validator looks at a system's tree: the metainfo with the desktop entry it launches.
ln -s "$prefix" "$scratch/usr"
appstreamcli validate-tree --no-net --strict "$scratch" || fail "appstreamcli rejects the metainfo"
rm "$scratch/usr"
# The newest release the software centres and Debian's changelog name is this one.
version=$("$prefix/$bindir/zqcheck-cli" --version | cut -d ' ' -f 2)
metainfo=$prefix/$datadir/metainfo/org.zqcheck.zqcheck.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo names no release $version"
gzip -dc "$prefix/$docdir/changelog.gz" | head -n 1 | grep -q "^zqcheck ($version)" ||
    fail "the changelog does not begin with $version"
mkdir -p "$scratch/mime/packages"
cp "$prefix/$datadir/mime/packages/zqcheck.xml" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" 2> /dev/null
[ -f "$scratch/mime/text/x-zq-area.xml" ] || fail "update-mime-database took no area type"

# Each page renders without a complaint from man and shows every option the program's help
# lists. The editor answers --help without a display.
for program in zqcheck-cli zqcheck-lsp zqcheck; do
    page=$prefix/$datadir/man/man1/$program.1.gz
    [ -f "$page" ] || continue
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> "$scratch/man-errors") ||
        fail "man cannot show $page"
    [ -s "$scratch/man-errors" ] && fail "man complains about $page: $(cat "$scratch/man-errors")"
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/$bindir/$program" \
        --help) || fail "$program --help failed"
    for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        case $text in
            *"$option"*) ;;
            *) fail "$program(1) does not show $option" ;;
        esac
    done
    for section in "Exit status:" EXAMPLES "SEE ALSO"; do
        case $text in
            *"$section"*) ;;
            *) fail "$program(1) has no $section" ;;
        esac
    done
done

report=$("$prefix/$bindir/zqcheck-cli" "$prefix/$docdir/examples/midgaard-docks.are") ||
    fail "the installed zqcheck-cli failed"
case $report in
    *Finished.*) ;;
    *) fail "the installed zqcheck-cli gave no report: $report" ;;
esac

# One message of the protocol, framed.
message() {
    printf 'Content-Length: %d\r\n\r\n%s' "$(printf '%s' "$1" | wc -c)" "$1"
}
# The check runs while the client waits a moment before it shuts the server down.
answers=$(
    {
        message '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
        message '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":
            {"uri":"untitled:a","languageId":"zqarea","version":1,"text":"#MOBILES\n#1\n"}}}'
        sleep 1
        message '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
        message '{"jsonrpc":"2.0","method":"exit"}'
    } | "$prefix/$bindir/zqcheck-lsp"
) || fail "the installed zqcheck-lsp failed"
help_link="file://$(readlink -f "$prefix/$docdir/help/messages")/"
case $answers in
    *publishDiagnostics*"$help_link"*) ;;
    *) fail "the installed zqcheck-lsp gave no diagnostics linking to $help_link: $answers" ;;
esac
exit $failed
