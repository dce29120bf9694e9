# bash completion for zqcheck-cli: its options, the values of --format and --severity, the
# message kinds of --explain, --disable and --enable (readers too, and after a comma), area
# and list files. The options and kinds come from the program itself.
_zqcheck_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --format)
            COMPREPLY=($(compgen -W 'report gcc json sarif' -- "$cur"))
            return
            ;;
        --explain)
            COMPREPLY=($(compgen -W "$("$1" --list-kinds 2> /dev/null | cut -d ' ' -f 1)" \
                -- "$cur"))
            return
            ;;
        --severity)
            COMPREPLY=($(compgen -W 'error warning' -- "$cur"))
            return
            ;;
        --disable | --enable)
            # Kinds and their readers, summary lines left out; a list goes on after its last
            # comma.
            local kinds done=
            kinds=$("$1" --list-kinds 2> /dev/null | cut -d ' ' -f 1 | grep -v '\.loaded$')
            kinds="$kinds $(printf '%s\n' $kinds | cut -d . -f 1 | sort -u)"
            [[ $cur == *,* ]] && done=${cur%,*},
            COMPREPLY=($(compgen -P "$done" -W "$kinds" -- "${cur##*,}"))
            return
            ;;
        --constants)
            _filedir '@(lst|LST)'
            return
            ;;
        --sarif-base)
            _filedir -d
            return
            ;;
        --jobs | -h | --help | --version | --list-kinds)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        return
    fi
    _filedir '@(are|ARE|lst|LST)'
}
complete -F _zqcheck_cli zqcheck-cli
