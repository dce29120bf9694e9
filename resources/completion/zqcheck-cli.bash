# bash completion for zqcheck-cli: its options, the values of --format, the message kinds of
# --explain, area and list files. The options and kinds come from the program itself.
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
        --constants)
            _filedir '@(lst|LST)'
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
