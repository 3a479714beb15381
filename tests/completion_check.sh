#!/usr/bin/env bash
# The bash completion of longwire-cli, as bash itself runs it: commands, each command's options,
# and the values of options, with and without Debian's bash-completion loaded.
# usage: completion_check.sh SOURCE_DIR
set -uo pipefail
src=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

check() {  # LOADER: a file to source first, or none
    bash --norc --noprofile -c '
        [ "$1" != none ] && source "$1"
        source "$2"
        offered() {  # WORDS...: completes the last word; prints what is offered, one per line
            COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
            COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            COMPREPLY=()
            _longwire_cli longwire-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort
        }
        expect() {  # WANTED WORD...: the words of the line, the last one being completed
            local wanted=$1; shift
            local got; got=$(offered "$@" | tr "\n" " ")
            [ "$got" = "$wanted " ] || { echo "completing \"$*\": offered \"$got\", expected \"$wanted \""; exit 1; }
        }
        expect "--help --version explain gaps model plot suggest" longwire-cli ""
        expect "average free good perfect poor sea" longwire-cli model 20 --ground ""
        expect "1:1 49:1 4:1 9:1" longwire-cli model 20 --transformer ""
        expect "explain" longwire-cli ex
        expect "--max-length --min-length --min-width --multiples" longwire-cli gaps --m
        expect "--scan --step" longwire-cli model --s
        expect "--scale --size" longwire-cli plot c.png --s
        expect "" longwire-cli gaps --s
        expect "--max-length --min-length --multiples" longwire-cli plot --m
        expect "--feed --format" longwire-cli explain --f
        expect "1 2 3" longwire-cli gaps --region ""
        expect "ft m" longwire-cli explain 23.5 --unit ""
        expect "csv json text" longwire-cli gaps --format ""
        expect "15 all" longwire-cli gaps --multiples ""
        expect "80,40" longwire-cli gaps --bands 80,4
        expect "10 12 15 160 17" longwire-cli plot c.png --bands 1
        expect "--feed --feedline --format" longwire-cli suggest --f
        expect "RG213: RG58: RG58A: RG8X:" longwire-cli model 20 --feedline RG
        # files by their extension, in any case, with extglob off as a user may have it
        shopt -u extglob
        cd "$(mktemp -d)" && touch a.s1p B.S1P c.PNG d.svg e.txt && mkdir f
        expect "B.S1P a.s1p f" longwire-cli model 20 --measured ""
        expect "c.PNG d.svg f" longwire-cli model 20 --plot ""
        expect "c.PNG d.svg f" longwire-cli plot ""
        rm -r "$PWD"
    ' check "$1" "$src/cli/longwire-cli.bash" || fail "with ${1##*/} loaded"
}
check none
echo "PASS: the completion offers commands, options and values without bash-completion"
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || fail "bash-completion is not installed (./dev test installs it)"
check "$loader"
echo "PASS: ... and with Debian's bash-completion loaded"
