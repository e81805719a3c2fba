#!/bin/sh
# The package's metadata as the build makes it (cmake/Packaging.cmake): the
# AppStream metainfo that a software centre reads, the desktop entry, and the
# manual page, each checked by the tool the desktop or Debian checks it with;
# and the desktop entries a source install writes (scripts/desktop_entry.sh).
#
# Usage: tests/package/check_metadata.sh BUILD/packaging APP_ID
# Exit 77 (skipped) only when a checking tool is missing: scripts/deps.sh test
# installs them.
set -u

dir=${1:?usage: $0 BUILD/packaging APP_ID}
id=${2:?usage: $0 BUILD/packaging APP_ID}
metainfo="$dir/$id.metainfo.xml"
desktop="$dir/$id.desktop"
manpage="$dir/pinvelo.1"

missing=""
for tool in appstreamcli desktop-file-validate man; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "missing tools:$missing (scripts/deps.sh test installs them)" >&2
    exit 77
fi

passed=0
failed=0
pass() { echo "PASS $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
out=$(mktemp -d "${TMPDIR:-/tmp}/pinvelo-metadata.XXXXXX") || exit 1
trap 'rm -rf "$out"' EXIT

# Errors and warnings fail; the pedantic remarks are printed, not counted.
if timeout 60 appstreamcli validate --no-net --pedantic --no-color "$metainfo" >"$out/as" 2>&1; then
    pass "the metainfo is valid for appstreamcli"
else
    fail "appstreamcli refuses the metainfo"
fi
sed 's/^/    | /' "$out/as"

# The launchable must name the desktop entry the package installs, or the
# software centre shows an application it cannot start.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
if [ "$launchable" = "$id.desktop" ] && [ -f "$dir/$launchable" ]; then
    pass "the launchable names the desktop entry ($launchable)"
else
    fail "the launchable \"$launchable\" is not the desktop entry $id.desktop"
fi

# The validator prints nothing for a sound entry; a hint is a fault too.
timeout 60 desktop-file-validate "$desktop" >"$out/df" 2>&1
rc=$?
if [ "$rc" -eq 0 ] && [ ! -s "$out/df" ]; then
    pass "the desktop entry is valid for desktop-file-validate"
else
    fail "desktop-file-validate (exit $rc):"
    sed 's/^/    | /' "$out/df"
fi
if grep -qx 'Exec=pinvelo' "$desktop"; then
    pass "the desktop entry starts the launcher (Exec=pinvelo)"
else
    fail "the desktop entry's Exec is $(grep '^Exec=' "$desktop"), not the launcher"
fi

# entry_value FILE GROUP KEY: the value of KEY in [GROUP] of a desktop entry.
entry_value() {
    awk -v g="[$2]" -v k="$3" '
        /^\[/ {in_g = ($0 == g); next}
        in_g && index($0, k "=") == 1 {print substr($0, length(k) + 2); exit}' "$1"
}

# The launcher's right-click menu: two actions, each starting the launcher
# with its option.
actions=$(entry_value "$desktop" "Desktop Entry" Actions)
for action in "new-note|Nouvelle fiche|pinvelo --new-note" "show|Afficher toutes les fiches|pinvelo --show"; do
    id_=${action%%|*}
    rest=${action#*|}
    name=${rest%%|*}
    exec_=${rest#*|}
    got_name=$(entry_value "$desktop" "Desktop Action $id_" Name)
    got_exec=$(entry_value "$desktop" "Desktop Action $id_" Exec)
    case ";$actions" in
        *";$id_;"*) listed=1 ;;
        *) listed=0 ;;
    esac
    if [ "$listed" = 1 ] && [ "$got_name" = "$name" ] && [ "$got_exec" = "$exec_" ]; then
        pass "the desktop entry's action \"$name\" runs $exec_"
    else
        fail "the action $id_: listed in Actions=\"$actions\": $listed, Name=\"$got_name\", Exec=\"$got_exec\""
    fi
done

# A source install names its program by its path in every Exec line, the
# actions' too, and keeps each line's option; a path with a space is quoted
# as the freedesktop.org rules for desktop entries want, which the validator checks.
root=$(cd "$(dirname "$0")/../.." && pwd)
for exe in "/home/jean/.local/share/pinvelo/pinvelo" "/home/Jean Dupont/.local/share/pinvelo/pinvelo"; do
    case $exe in
        *" "*) word="\"$exe\"" ;;
        *) word=$exe ;;
    esac
    for template in pinvelo.desktop pinvelo-autostart.desktop; do
        entry="$out/$template"
        rm -f "$entry"
        bash -c '. "$1/scripts/desktop_entry.sh" && write_entry "$2" "$3" "$4"' sh \
            "$root" "$root/resources/$template" "$entry" "$exe"
        timeout 60 desktop-file-validate "$entry" >"$out/df" 2>&1
        rc=$?
        if [ "$rc" -eq 0 ] && [ ! -s "$out/df" ]; then
            pass "installed at \"$exe\", $template is valid for desktop-file-validate"
        else
            fail "installed at \"$exe\", desktop-file-validate refuses $template (exit $rc):"
            sed 's/^/    | /' "$out/df"
        fi
    done
    entry="$out/pinvelo.desktop"
    got="$(grep '^Exec=' "$entry") / $(grep '^Exec=' "$out/pinvelo-autostart.desktop")"
    want="$(printf 'Exec=%s\nExec=%s --new-note\nExec=%s --show' "$word" "$word" "$word") / Exec=$word /D"
    if [ "$got" = "$want" ]; then
        pass "installed at \"$exe\", every Exec line starts it with its own option"
    else
        fail "installed at \"$exe\", the Exec lines are: $got (expected: $want)"
    fi
done

# Rendered as lintian does: any word from groff on the error output fails.
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 timeout 60 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" >"$out/man" 2>"$out/manerr"
rc=$?
if [ "$rc" -eq 0 ] && [ ! -s "$out/manerr" ] && [ -s "$out/man" ]; then
    pass "the manual page renders without warnings"
else
    fail "man --warnings (exit $rc):"
    sed 's/^/    | /' "$out/manerr"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
