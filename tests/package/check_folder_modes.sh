#!/bin/sh
# The notes folder's mode, as the package's launcher
# (packaging/pinvelo-launcher.sh.in) and scripts/install.sh (through
# scripts/private_folder.sh) leave it: Pinvelo's own ~/.local/share/pinvelo
# is the user's alone (0700), made so when it is missing and when it is
# found open to others; a folder the user chose (a link in its place) keeps
# its mode; the files in it keep theirs. One table, both scripts.
#
# Usage: tests/package/check_folder_modes.sh packaging/pinvelo-launcher.sh.in scripts/private_folder.sh
set -u

template=${1:?usage: $0 launcher.sh.in private_folder.sh}
helper=${2:?usage: $0 launcher.sh.in private_folder.sh}
work=$(mktemp -d "${TMPDIR:-/tmp}/pinvelo-modes.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
check() {
    what=$1
    shift
    if "$@"; then
        echo "PASS $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what"
        failed=$((failed + 1))
    fi
}

# The launcher, with a stand-in for the packaged program that does nothing.
sys="$work/sys"
mkdir -p "$sys"
printf '#!/bin/sh\nexit 0\n' >"$sys/pinvelo"
chmod 755 "$sys/pinvelo"
launcher="$work/pinvelo"
sed "s|@PINVELO_SYSTEM_DIR@|$sys|" "$template" >"$launcher"
chmod 755 "$launcher"

# by_launcher HOME / by_install HOME: what each script does to the folder.
by_launcher() { HOME=$1 "$launcher" >"$work/out" 2>&1; }
# shellcheck disable=SC1090 # the helper named on the command line
by_install() { (umask 022 && . "$helper" && private_folder "$1/.local/share/pinvelo") >"$work/out" 2>&1; }

mode_of() { stat -c %a "$1" 2>/dev/null; }

# One row: a home as the case leaves it, then each script, then the modes.
#   case     what is at ~/.local/share/pinvelo before
#   folder   the mode the folder (or the link's target) must have after
#   note     the mode a note in it must keep ("-" when there is none)
n=0
while read -r case folder note; do
    for how in launcher install; do
        n=$((n + 1))
        home="$work/home$n"
        dir="$home/.local/share/pinvelo"
        target=$dir
        mkdir -p "$home"
        case $case in
        missing) ;;
        open | group | private)
            mkdir -p "$dir"
            printf 'texte\r\n' >"$dir/PINVL1.TXT"
            chmod 644 "$dir/PINVL1.TXT"
            case $case in open) chmod 755 "$dir" ;; group) chmod 750 "$dir" ;; private) chmod 700 "$dir" ;; esac
            ;;
        chosen)
            target="$home/Mes fiches"
            mkdir -p "$target" "$home/.local/share"
            chmod 755 "$target"
            printf 'texte\r\n' >"$target/PINVL1.TXT"
            chmod 644 "$target/PINVL1.TXT"
            ln -s "$target" "$dir"
            ;;
        esac
        (umask 022 && "by_$how" "$home")
        rc=$?
        check "$how, $case: ends well (status $rc, $(head -c 200 "$work/out"))" [ "$rc" -eq 0 ]
        check "$how, $case: the folder is $folder ($(mode_of "$target"))" [ "$(mode_of "$target")" = "$folder" ]
        if [ "$case" = chosen ]; then
            check "$how, $case: the link stays a link" [ -L "$dir" ]
        fi
        if [ "$note" != - ]; then
            check "$how, $case: the note keeps its mode $note ($(mode_of "$target/PINVL1.TXT"))" \
                [ "$(mode_of "$target/PINVL1.TXT")" = "$note" ]
        fi
    done
done <<'TABLE'
missing 700 -
open    700 644
group   700 644
private 700 644
chosen  755 644
TABLE

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
