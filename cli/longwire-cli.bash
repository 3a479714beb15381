# bash completion for longwire-cli: commands, each command's options, and their values (band
# names, regions, units, formats, half-wave counts; file names for plot, --plot and --measured).
# PNG and SVG files, and folders, whatever the case of their extension.
_longwire_cli_pictures()
{
    compgen -f -X '!*.[pP][nN][gG]' -- "$1"
    compgen -f -X '!*.[sS][vV][gG]' -- "$1"
    compgen -d -- "$1"
}

_longwire_cli()
{
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -s || return
    else
        cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
    fi
    local commands="gaps explain plot model suggest" command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in gaps|explain|plot|model|suggest) command=${words[i]}; break ;; esac
    done
    if [ -z "$command" ]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local common="--bands --band --region --unit --velocity-factor --multiples --no-config --help --lang"
    local options
    case $command in
        gaps) options="$common --format --min-width --min-length --max-length --counterpoise --transformer" ;;
        explain) options="$common --format --counterpoise --transformer --height --feed --down-lead
                          --counterpoise-height --wire-diameter --ground --timeout" ;;
        model) options="$common --format --height --feed --down-lead --counterpoise --counterpoise-height
                        --wire-diameter --ground --transformer --scan --step --plot --measured --feedline --timeout" ;;
        suggest) options="$common --format --min-length --max-length --top --height --feed --down-lead --counterpoise
                          --counterpoise-height --wire-diameter --ground --transformer --feedline --timeout" ;;
        plot) options="$common --min-length --max-length --size --scale" ;;
    esac
    case $prev in
        --bands)
            # a comma-separated list: complete the name after the last comma
            local done=${cur%,*} last=${cur##*,}
            [ "$done" = "$cur" ] && done="" || done="$done,"
            COMPREPLY=($(compgen -P "$done" -W "160 80 60 40 30 20 17 15 12 10 6 all" -- "$last"))
            compopt -o nospace 2>/dev/null
            return ;;
        --region) COMPREPLY=($(compgen -W "1 2 3" -- "$cur")); return ;;
        --unit) COMPREPLY=($(compgen -W "m ft" -- "$cur")); return ;;
        --format) COMPREPLY=($(compgen -W "text csv json" -- "$cur")); return ;;
        --lang) COMPREPLY=($(compgen -W "en de ja es pt_BR" -- "$cur")); return ;;
        --multiples) COMPREPLY=($(compgen -W "15 all" -- "$cur")); return ;;
        --feed) COMPREPLY=($(compgen -W "end ground" -- "$cur")); return ;;
        --ground) COMPREPLY=($(compgen -W "average poor good sea perfect free" -- "$cur")); return ;;
        --transformer) COMPREPLY=($(compgen -W "9:1 49:1 4:1 1:1" -- "$cur")); return ;;
        --feedline)
            # a line by name, then its length after the colon
            COMPREPLY=($(compgen -W "RG58: RG58A: RG8X: RG213: LMR400:" -- "$cur"))
            compopt -o nospace 2>/dev/null
            return ;;
        # the patterns need no extglob, which a user's shell may not have on
        --measured) COMPREPLY=($(compgen -f -X '!*.[sS]1[pP]' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --plot) COMPREPLY=($(_longwire_cli_pictures "$cur")); return ;;
        --band|--velocity-factor|--min-width|--min-length|--max-length|--size|--scale|--height|--down-lead) return ;;
        --counterpoise|--counterpoise-height|--wire-diameter|--scan|--step|--timeout|--top) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [ "$command" = plot ]; then
        COMPREPLY=($(_longwire_cli_pictures "$cur"))
    fi
}
complete -F _longwire_cli longwire-cli
