#!/bin/sh
# The package's launcher (packaging/pinvelo-launcher.sh.in), run against a
# stand-in for the packaged program that records how it was started: the
# notes folder it lays out, the links it makes, the files it must leave
# alone (a source install, the notes), and the arguments it passes on.
# Homes hold spaces, as real ones may.
#
# Usage: tests/package/check_launcher.sh packaging/pinvelo-launcher.sh.in
set -u

template=${1:?usage: $0 packaging/pinvelo-launcher.sh.in}
work=$(mktemp -d "${TMPDIR:-/tmp}/pinvelo-launcher.XXXXXX") || exit 1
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

# The package's folder, with a program that writes down its name and its
# arguments, one a line in brackets, and a help file.
sys="$work/usr lib/pinvelo"
mkdir -p "$sys"
cat >"$sys/pinvelo" <<'EOF'
#!/bin/sh
{ printf '%s\n' "$0"; for a in "$@"; do printf '[%s]\n' "$a"; done; } >"$STUB_LOG"
EOF
chmod 755 "$sys/pinvelo"
echo "aide" >"$sys/pinvelo.HLP"
launcher="$work/pinvelo"
sed "s|@PINVELO_SYSTEM_DIR@|$sys|" "$template" >"$launcher"
chmod 755 "$launcher"
export STUB_LOG="$work/started"

# run HOME ARGS...: the launcher for that home; its status.
run() {
    home=$1
    shift
    rm -f "$STUB_LOG"
    HOME=$home "$launcher" "$@" >"$work/out" 2>&1
}

# Every file under a folder with its kind, its bytes' checksum or its link's
# target: equal snapshots mean nothing was moved, rewritten or removed.
snapshot() {
    (cd "$1" && find . | LC_ALL=C sort | while IFS= read -r f; do
        if [ -L "$f" ]; then
            printf 'L %s -> %s\n' "$f" "$(readlink "$f")"
        elif [ -f "$f" ]; then
            printf 'F %s %s\n' "$f" "$(cksum <"$f")"
        else
            printf 'D %s\n' "$f"
        fi
    done)
}

link_is() { [ -L "$1" ] && [ "$(readlink "$1")" = "$2" ]; }
started_as() { [ -f "$STUB_LOG" ] && [ "$(cat "$STUB_LOG")" = "$1" ]; }
not_started() { [ ! -e "$STUB_LOG" ]; }

notes() {
    mkdir -p "$1"
    printf 'Premi\350re fiche\r\n' >"$1/PINVL1.TXT"
    printf '[fiche1]\r\nFiche_top=1200\r\n' >"$1/pinvelo.INI"
}

# A first start: the folder made, both links, the arguments kept whole.
home="$work/homes/Jean Dupont"
dir="$home/.local/share/pinvelo"
mkdir -p "$home"
run "$home" /D "deux mots" "" '$HOME*'
rc=$?
check "a first start exits as the program does" [ "$rc" -eq 0 ]
check "the program link is made in the notes folder" link_is "$dir/pinvelo" "$sys/pinvelo"
check "the help file link is made beside it" link_is "$dir/pinvelo.HLP" "$sys/pinvelo.HLP"
check "the program is started through the link, with every argument as given" \
    started_as "$(printf '%s\n' "$dir/pinvelo" '[/D]' '[deux mots]' '[]' '[$HOME*]')"

# Started again with notes in the folder: nothing changes.
notes "$dir"
before=$(snapshot "$home")
run "$home"
check "a later start leaves the notes, the settings and the links as they are" \
    [ "$(snapshot "$home")" = "$before" ]
check "a later start runs the program through the link" started_as "$dir/pinvelo"
# The options of the desktop entry's actions reach the program as given,
# with the status it ends with (a running copy that did not answer: 1).
for option in --new-note --show; do
    run "$home" "$option"
    check "$option is passed on to the program" started_as "$(printf '%s\n' "$dir/pinvelo" "[$option]")"
done
printf '#!/bin/sh\nexit 1\n' >"$work/fails"
chmod 755 "$work/fails"
mv "$sys/pinvelo" "$work/stub"
cp "$work/fails" "$sys/pinvelo"
run "$home" --new-note
rc=$?
check "the program's own exit status is the launcher's (1: got $rc)" [ "$rc" -eq 1 ]
mv -f "$work/stub" "$sys/pinvelo"

# A source install: its own program and help file, its link in ~/.local/bin,
# its notes. All stay; the package's program runs on the same folder.
home="$work/homes/source install"
dir="$home/.local/share/pinvelo"
notes "$dir"
echo "programme compil\351" >"$dir/pinvelo"
chmod 755 "$dir/pinvelo"
echo "aide locale" >"$dir/pinvelo.HLP"
mkdir -p "$home/.local/bin"
ln -s "$dir/pinvelo" "$home/.local/bin/pinvelo"
before=$(snapshot "$home")
run "$home" /d
check "a source install's program, help file, link and notes are left as they are" \
    [ "$(snapshot "$home")" = "$before" ]
check "with a source install the package's program is run itself" \
    started_as "$(printf '%s\n' "$sys/pinvelo" '[/d]')"

# A link that leads nowhere (an older layout) is the only thing replaced.
home="$work/homes/old link"
dir="$home/.local/share/pinvelo"
notes "$dir"
ln -s "/opt/pinvelo-0.9/pinvelo" "$dir/pinvelo"
run "$home"
check "a link that leads nowhere is replaced by the package's" link_is "$dir/pinvelo" "$sys/pinvelo"
check "no temporary link is left behind" [ -z "$(find "$dir" -name '*.tmp')" ]
check "the notes beside the replaced link are whole" eval \
    '[ "$(cksum <"$dir/PINVL1.TXT")" = "$(printf "Premi\350re fiche\r\n" | cksum)" ]'

# A link of the user's own to a program that exists is theirs.
home="$work/homes/own build"
dir="$home/.local/share/pinvelo"
mkdir -p "$dir" "$home/src"
cp "$sys/pinvelo" "$home/src/pinvelo"
ln -s "$home/src/pinvelo" "$dir/pinvelo"
run "$home"
check "a link of the user's own that leads to a program is kept" link_is "$dir/pinvelo" "$home/src/pinvelo"
check "the package's program is run instead of the user's link" started_as "$sys/pinvelo"

# No usable home: a message, nothing made, nothing started.
cd "$work" || exit 1
rm -f "$STUB_LOG"
HOME="" "$launcher" >"$work/out" 2>&1
rc=$?
check "an empty HOME is refused" [ "$rc" -ne 0 ]
check "an empty HOME starts nothing and says why" eval 'not_started && grep -q HOME "$work/out"'
run "maison relative"
rc=$?
check "a relative HOME is refused and makes no folder" eval '[ "$rc" -ne 0 ] && not_started && [ ! -e "$work/maison relative" ]'
home="$work/homes/blocked"
mkdir -p "$home"
echo "pas un dossier" >"$home/.local"
run "$home"
rc=$?
check "a notes folder that cannot be made starts nothing and names it" \
    eval '[ "$rc" -ne 0 ] && not_started && grep -q "$home/.local/share/pinvelo" "$work/out"'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
