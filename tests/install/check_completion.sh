#!/bin/bash
# The shell completions: both scripts parse (bash -n, zsh -n), and a bash with the system's
# completion library and ours completes what a builder types: the values after --format= and
# after --format, and of --severity, message kinds after --explain, kinds and readers after
# --disable and --enable (after a comma too), options from the program's help, and area and
# list files.
# Usage: check_completion.sh SOURCE CLI
set -eu
source_dir=$1 cli=$2
bash_script=$source_dir/resources/completion/zqcheck-cli.bash
zsh_script=$source_dir/resources/completion/_zqcheck-cli
failed=0
fail() {
    echo "$*"
    failed=1
}

bash -n "$bash_script" || fail "bash cannot parse $bash_script"
zsh -n "$zsh_script" || fail "zsh cannot parse $zsh_script"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/areas" "$scratch/areas/sub"
ln -s "$cli" "$scratch/bin/zqcheck-cli"
touch "$scratch/areas/docks.are" "$scratch/areas/AREA.LST" "$scratch/areas/notes.txt"

# What bash offers for the command line LINE, cursor at its end: the words, sorted, one line.
complete_line() {
    (
        cd "$scratch/areas"
        PATH=$scratch/bin:$PATH
        # shellcheck disable=SC1091
        . /usr/share/bash-completion/bash_completion
        # shellcheck disable=SC1090
        . "$bash_script"
        COMP_LINE=$1
        COMP_POINT=${#COMP_LINE}
        # The words as readline splits them: "=" is a word of its own.
        read -r -a COMP_WORDS <<< "$(printf '%s' "$1" | sed 's/=/ = /g')"
        case $1 in
            *' ' | *=) COMP_WORDS+=("") ;;
        esac
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _zqcheck_cli zqcheck-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
    )
}

expect() {
    line=$1 expected=$2
    got=$(complete_line "$line")
    [ "$got" = "$expected" ] || fail "'$line' completes to '$got', not '$expected'"
}

expect 'zqcheck-cli --format=' 'gcc json report sarif '
expect 'zqcheck-cli --format=s' 'sarif '
expect 'zqcheck-cli --format ' 'gcc json report sarif '
expect 'zqcheck-cli --explain Load_rooms.vnum-r' 'Load_rooms.vnum-repeated '
expect 'zqcheck-cli --wor' '--world '
expect 'zqcheck-cli --severity=' 'error warning '
expect 'zqcheck-cli --severity e' 'error '
expect 'zqcheck-cli --disable Load_rooms.vnum-r' 'Load_rooms.vnum-repeated '
expect 'zqcheck-cli --enable=Fread_w' 'Fread_word Fread_word.word-too-long '
expect 'zqcheck-cli --disable World,Load_resets.bad-r' 'World,Load_resets.bad-room '
expect 'zqcheck-cli --world ' 'AREA.LST docks.are sub '
expect 'zqcheck-cli --constants ' 'AREA.LST sub '
expect 'zqcheck-cli --sarif-base ' 'sub '
kinds=$(complete_line 'zqcheck-cli --explain=' | wc -w)
listed=$("$cli" --list-kinds | wc -l)
[ "$kinds" -eq "$listed" ] || fail "--explain= offers $kinds kinds of the $listed listed"
exit $failed
