#!/usr/bin/env bash
# Every program of ours answers --help and --version at once, in Polish, with no display and no
# installation around it, and complains about a bad option in Polish too.
#   test_pomoc_programow.sh PROGRAM...
set -uo pipefail
(( $# > 0 )) || { echo "no programs given" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # nothing named like an option lies here, nor anything else a program could find
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Words of Qt's command-line parser (its help and its errors), which must never reach the user.
english='Usage|Options|Arguments|Displays|help on commandline|version information|Unknown option|Missing value|Unexpected value'

for program in "$@"; do
    name=$(basename "$program")
    for option in --help -h --version; do
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" "$option" > out 2> err
        rc=$?
        (( rc == 0 )) || fail "$name $option: status $rc: $(head -c 400 err)"
        [[ -s out ]] || fail "$name $option: nothing printed"
        [[ -s err ]] && fail "$name $option: printed to standard error: $(head -c 400 err)"
        if grep -Eq "$english" out err; then fail "$name $option: English of the parser: $(grep -E "$english" out err | head -3)"; fi
        case $option in
        --version) grep -Eq "^$name [0-9]+(\.[0-9]+)+$" out || fail "$name --version: $(head -c 200 out)" ;;
        *) grep -q "^Użycie: $name" out || fail "$name $option: no Polish usage line: $(head -c 200 out)" ;;
        esac
    done
    # A bad option: a Polish complaint on standard error, a non-zero status, never a crash.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" --nie-ma-takiej-opcji > out 2> err
    rc=$?
    case $name in
    tavik-rtf2html|tavik-pomoc) ;;  # a plain argument list: the option is taken for a file name
    *)
        (( rc != 0 && rc < 128 )) || fail "$name with a bad option: status $rc"
        grep -q "nieznana opcja „--nie-ma-takiej-opcji”" err || fail "$name with a bad option: $(head -c 400 err)"
        ;;
    esac
    if grep -Eq "$english" out err; then fail "$name with a bad option: English of the parser: $(grep -E "$english" out err | head -3)"; fi
done
# An option without its value.
for program in "$@"; do
    name=$(basename "$program")
    case $name in
    brevik-host) option=--config ;;
    brevik-demo) option=--companies ;;
    tavik-refresh|tavik-remind|tavik-calendar) option=--year ;;
    *) continue ;;
    esac
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" "$option" > out 2> err
    rc=$?
    (( rc != 0 && rc < 128 )) || fail "$name $option without a value: status $rc"
    grep -q "brak wartości po „$option”" err || fail "$name $option without a value: $(head -c 400 err)"
done
# The converter takes the help for help, not for the name of a file it cannot find.
for program in "$@"; do
    if [[ $(basename "$program") == tavik-rtf2html ]]; then
        "$program" --help 2>&1 | grep -q "nie ma pliku" && fail "tavik-rtf2html --help looked for a file"
    fi
done
(( failures == 0 )) || exit 1
echo "ok: $# programs"
