#!/usr/bin/env bash
# The Debian package from end to end, on this machine: built by
# scripts/package.sh, checked by lintian, installed with apt, started from
# /usr/bin/pinvelo by a user created for the run (a home with a space in its
# path) on a private X server with openbox, a note typed and everything quit
# with Ctrl+F4, the note file checked in that user's ~/.local/share/pinvelo/,
# then the package removed and the notes checked again.
#
# Usage: tests/package/run_package.sh [pinvelo_X_amd64.deb]
# Without a package it builds one. Runs as root: it installs and removes a
# package and a user. The test command runs it only with PINVELO_TEST_PACKAGE=1.
# PACKAGE_KEEP=1 keeps the temporary folder.
set -u

# The display helpers of the other suites: the X server, the window
# manager, the program's windows and keys, the remembered processes.
. "$(dirname "${BASH_SOURCE[0]}")/../lib/harness.sh" || exit 1
root_dir=$HARNESS_ROOT

# Lintian's warnings that this package keeps, each with its reason; any other
# warning, and any error, fails.
#   initial-upload-closes-no-bugs: the package is not uploaded to Debian's
#     archive, so there is no request-for-packaging bug for it to close.
LINTIAN_ACCEPTED="initial-upload-closes-no-bugs"

if [ "$(id -u)" -ne 0 ]; then
    echo "run_package.sh installs a package and creates a user: run it as root" >&2
    exit 77
fi
if dpkg-query -W -f='${Status}' pinvelo 2>/dev/null | grep -q "install ok installed"; then
    echo "the package pinvelo is already installed here; this run installs and removes it: remove it first" >&2
    echo "0 passed, 1 failed"
    exit 1
fi

started=$SECONDS
suite_work package
SCENARIO=package
SCENARIO_DIR="$WORK/package"
mkdir -p "$SCENARIO_DIR"
EXTRA_LOGS="build.log lintian.log apt.log"
installed=0
users=()

# phase NAME: the time the previous phase took, and the next one's name.
phase_name=""
phase_t0=$SECONDS
phase() {
    [ -n "$phase_name" ] && echo "    ($phase_name: $((SECONDS - phase_t0)) s)"
    phase_name=$1
    phase_t0=$SECONDS
    [ -n "$1" ] && echo "--- $1"
}

cleanup() {
    end_remembered TERM
    sleep 0.3
    end_remembered KILL
    display_stop
    if [ "$installed" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive timeout 120 apt-get remove -y -qq pinvelo >>"$SCENARIO_DIR/apt.log" 2>&1
    fi
    local u
    for u in "${users[@]}"; do userdel -r "$u" >/dev/null 2>&1; done
    [ -n "${homes:-}" ] && rm -rf "$homes"
    remove_work "${PACKAGE_KEEP:-0}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---------------------------------------------------------------- build

phase "build"
deb=${1:-}
if [ -z "$deb" ]; then
    timeout 1800 bash "$root_dir/scripts/package.sh" >"$SCENARIO_DIR/build.log" 2>&1
    rc=$?
    deb=$(tail -n 1 "$SCENARIO_DIR/build.log")
    if [ "$rc" -ne 0 ] || [ ! -f "$deb" ]; then
        fail "scripts/package.sh (exit $rc) made no package"
        show_program_log package
        suite_totals package
        exit 1
    fi
fi
deb=$(readlink -f "$deb")
pass "the package is built: $deb"

# ---------------------------------------------------------------- lintian

phase "lintian"
timeout 300 lintian --info "$deb" >"$SCENARIO_DIR/lintian.log" 2>&1
sed -n '/^[EWIPX]: /s/^/    | /p' "$SCENARIO_DIR/lintian.log"
errors=$(grep -c '^E: ' "$SCENARIO_DIR/lintian.log")
check "lintian reports no error ($errors)" [ "$errors" -eq 0 ]
unexpected=$(grep '^W: ' "$SCENARIO_DIR/lintian.log" | awk '{print $3}' | sort -u |
    grep -vxF -f <(tr ' ' '\n' <<<"$LINTIAN_ACCEPTED") | tr '\n' ' ')
check "lintian warns of nothing but the accepted ($LINTIAN_ACCEPTED); other warnings: ${unexpected:-none}" \
    [ -z "$unexpected" ]

# ---------------------------------------------------------------- install

phase "install"
DEBIAN_FRONTEND=noninteractive timeout 600 apt-get install -y -qq "$deb" >"$SCENARIO_DIR/apt.log" 2>&1
rc=$?
dpkg-query -W -f='${Status}' pinvelo 2>/dev/null | grep -q "install ok installed" && installed=1
check "apt installs the package (exit $rc)" [ "$installed" = 1 ]
if [ "$installed" != 1 ]; then
    show_program_log package
    suite_totals package
    exit 1
fi
for f in /usr/bin/pinvelo /usr/lib/pinvelo/pinvelo /usr/lib/pinvelo/pinvelo.HLP \
    /usr/share/applications/org.example.pinvelo.desktop /usr/share/metainfo/org.example.pinvelo.metainfo.xml \
    /usr/share/man/man1/pinvelo.1.gz /usr/share/icons/hicolor/scalable/apps/pinvelo.svg \
    /usr/share/doc/pinvelo/copyright; do
    [ -e "$f" ] || fail "the package did not install $f"
done
check "the installed program is stripped" eval 'file -L /usr/lib/pinvelo/pinvelo | grep -q ", stripped"'
check "man finds the installed manual page" eval 'MANWIDTH=80 timeout 30 man pinvelo 2>/dev/null | grep -q "~/.local/share/pinvelo/"'

# ---------------------------------------------------------------- a new user

phase "a new user on Xvfb"
# Homes in a folder every user may pass through, with a space in the path.
homes=$(mktemp -d /tmp/pinvelo-homes.XXXXXX) && chmod 755 "$homes"

# new_user NAME HOME: a user made for the run, with a private runtime
# folder; sets user, home, notes (the user's notes folder) and PROG_PREFIX
# and PROG_ENV, so that launch_prog starts programs as that user, with
# nothing of root's environment but the display. setpriv runs the command in
# place, so the pid launch_prog leaves is the program's own once the
# launcher has replaced itself with it.
new_user() {
    local uid gid runtime
    user=$1
    home=$2
    if ! useradd -m -d "$home" -s /bin/sh "$user" >>"$SCENARIO_DIR/apt.log" 2>&1; then
        fail "useradd could not create the user $user"
        return 1
    fi
    users+=("$user")
    uid=$(id -u "$user")
    gid=$(id -g "$user")
    notes="$home/.local/share/pinvelo"
    runtime="$homes/runtime-$uid"
    mkdir -m 700 "$runtime" && chown "$user:" "$runtime"
    PROG_PREFIX=(setpriv --reuid "$uid" --regid "$gid" --init-groups --reset-env)
    PROG_ENV=(DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8)
    echo "    user $user ($uid), home $home"
}

suite_display_x 97 140
display_start_wm "$WORK" || echo "    openbox did not announce itself in time"
echo "    display $DISPLAY"

if ! new_user "pvpkg$$" "$homes/Jean Dupont"; then
    suite_totals package
    exit 1
fi
TEXT="Fiche du paquet, utilisateur neuf 42"

launch_prog /usr/bin
if need_window "$PID" '^pinvelo 1$' 20; then
    activate "$ID"
    typetext "$TEXT"
    keys ctrl+F4
    check "Ctrl+F4 ends the user's program" wait_gone "$PID" 15
fi
printf '%s\r\n' "$TEXT" >"$SCENARIO_DIR/expected.txt"
if [ -f "$notes/PINVL1.TXT" ]; then
    check "PINVL1.TXT in the user's ~/.local/share/pinvelo/ holds the typed text ($(bytes_of "$notes/PINVL1.TXT"))" \
        cmp -s "$SCENARIO_DIR/expected.txt" "$notes/PINVL1.TXT"
else
    fail "no PINVL1.TXT in $notes (there: $(ls -A "$notes" 2>/dev/null | tr '\n' ' '))"
fi
check "pinvelo.INI is written beside it" [ -f "$notes/pinvelo.INI" ]
check "the notes are the user's own files" \
    eval '[ "$(stat -c %U "$notes/PINVL1.TXT" 2>/dev/null)" = "$user" ] && [ "$(stat -c %U "$notes" 2>/dev/null)" = "$user" ]'
check "the program and its help file are links to the package's" \
    eval '[ "$(readlink "$notes/pinvelo")" = /usr/lib/pinvelo/pinvelo ] &&
          [ "$(readlink "$notes/pinvelo.HLP")" = /usr/lib/pinvelo/pinvelo.HLP ]'
check "no lock is left behind" [ ! -e "$notes/.pinvelo.lock" ]
check "nothing was written into /usr/lib/pinvelo ($(ls -A /usr/lib/pinvelo | tr '\n' ' '))" \
    [ "$(ls -A /usr/lib/pinvelo | tr '\n' ' ')" = "pinvelo pinvelo.HLP " ]

# Started again with /D, which the launcher passes on: the stored note
# reopens from the user's folder, and what is typed at its end lands after
# its text.
launch_prog /usr/bin /D
if need_window "$PID" '^pinvelo 1 - PINVL1\.TXT$' 20; then
    pass "started with /D, the stored note reopens as \"$(caption "$ID")\""
    activate "$ID"
    keys ctrl+End
    typetext " bis"
    keys ctrl+F4
    check "Ctrl+F4 ends it again" wait_gone "$PID" 15
fi
printf '%s bis\r\n' "$TEXT" >"$SCENARIO_DIR/expected.txt"
check "the reopened note showed the stored text: the addition lands after it ($(bytes_of "$notes/PINVL1.TXT"))" \
    cmp -s "$SCENARIO_DIR/expected.txt" "$notes/PINVL1.TXT"
kept_notes=$notes
before=$(cd "$notes" && cksum PINVL1.TXT pinvelo.INI 2>&1)

# ---------------------------------------------------------------- a source install

phase "a user with a source install"
# What scripts/install.sh leaves: a real program and help file in the notes
# folder, a link to it in ~/.local/bin, and notes. The package's own program,
# copied there, stands for the source-built one: outside the package's
# folder it keeps its notes beside itself, as a source build does.
if new_user "pvsrc$$" "$homes/Marie Source"; then
    mkdir -p "$notes" "$home/.local/bin"
    cp /usr/lib/pinvelo/pinvelo /usr/lib/pinvelo/pinvelo.HLP "$notes/"
    ln -s "$notes/pinvelo" "$home/.local/bin/pinvelo"
    printf 'Note de la source\r\n' >"$notes/PINVL1.TXT"
    chown -R "$user:" "$home/.local"
    source_files() {
        (cd "$home/.local" && cksum share/pinvelo/pinvelo share/pinvelo/pinvelo.HLP share/pinvelo/PINVL1.TXT &&
            readlink bin/pinvelo && stat -c '%F' share/pinvelo/pinvelo share/pinvelo/pinvelo.HLP) 2>&1
    }
    source_before=$(source_files)
    launch_prog /usr/bin
    pkg_pid=$PID
    if need_window "$pkg_pid" '^pinvelo 1 - PINVL1\.TXT$' 20; then
        pass "the package's program opens the source install's note"
        pkg_id=$ID
        # The source install's own program, started meanwhile, finds the
        # folder taken: the two share one lock.
        launch_prog "$notes"
        if box=$(wait_window "$PID" "application est en cours" 20); then
            pass "the source install's program, started meanwhile, is refused: \"$(caption "$box")\""
            activate "$box"
            keys Return
            check "the refused copy ends after OK" wait_gone "$PID" 10
        else
            fail "the source install's program showed no refusal box while the package's ran (windows: $(captions_of "$PID"))"
        fi
        activate "$pkg_id"
        keys ctrl+F4
        check "Ctrl+F4 ends the package's program" wait_gone "$pkg_pid" 15
    fi
    check "the source install's program, help file, link and note are untouched" \
        [ "$(source_files)" = "$source_before" ]
fi

# ---------------------------------------------------------------- removal

phase "removal"
DEBIAN_FRONTEND=noninteractive timeout 300 apt-get remove -y -qq pinvelo >>"$SCENARIO_DIR/apt.log" 2>&1
rc=$?
dpkg-query -W -f='${Status}' pinvelo 2>/dev/null | grep -q "install ok installed" || installed=0
check "apt removes the package (exit $rc)" [ "$installed" = 0 ]
check "the program and the launcher are gone" eval '[ ! -e /usr/bin/pinvelo ] && [ ! -e /usr/lib/pinvelo ]'
check "the first user's note and settings are still there, unchanged" \
    [ "$(cd "$kept_notes" && cksum PINVL1.TXT pinvelo.INI 2>&1)" = "$before" ]
phase ""

if [ "$(failures)" -gt 0 ]; then
    show_program_log package
fi
suite_totals package
