#!/usr/bin/env bash
# Fault checks of the built program on a real X server (Xvfb + openbox):
# stop signals, SIGKILL in the middle of a save, a stale lock, a full disk,
# a read-only folder, quitting where a note cannot be stored, and two copies
# side by side. Each one proves that no note is lost or broken, comparing
# the files byte for byte.
#
# Usage: tests/faults/run_faults.sh /path/to/pinvelo [scenario...]
# Each scenario runs a fresh copy of the executable in a temporary folder.
# The full disk and the read-only folder are made in a private mount
# namespace (unshare), so they need root or CAP_SYS_ADMIN; without it those
# two scenarios fail with the reason.
# FAULTS_KEEP=1   keeps the temporary folders (printed at the end).
# Exit: 0 all passed, 1 a failure, 2 usage, 77 a tool is missing.
set -u

# The helpers shared with the other display scripts (results, the program,
# its windows, keys), with the private X server and the pid list.
. "$(dirname "${BASH_SOURCE[0]}")/../lib/harness.sh" || exit 1

SCREEN_W=1280
SCREEN_H=1024
# A failed scenario also shows what its namespace holders said.
EXTRA_LOGS=ns.log

# ---------------------------------------------------------------- helpers

# row FAULT WHAT-THE-PROGRAM-DID WHAT-WAS-ON-DISK: one line of the final table.
row() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$TABLE"; }

# start_prog DIR [ARGS...]: the shared start, with the user's own folders
# (rescued notes) the scenario's. With NS set to the pid of a namespace
# holder, the program runs in that holder's mount namespace (nsenter execs
# in place: the pid is the program's).
NS=""
STATE_HOME="" # XDG_STATE_HOME of the programs; the scenario's "state" when empty
start_prog() {
    PROG_PREFIX=()
    [ -n "$NS" ] && PROG_PREFIX=(nsenter -t "$NS" -m --)
    mkdir -p "$SCENARIO_DIR/tmp"
    PROG_ENV=(XDG_STATE_HOME="${STATE_HOME:-$SCENARIO_DIR/state}" TMPDIR="$SCENARIO_DIR/tmp")
    launch_prog "$@"
    disown "$PID" 2>/dev/null # its end by SIGKILL is no news for the log
}

# ns_holder SCRIPT: a process in a private mount namespace that runs the
# setup SCRIPT (as root in that namespace), then waits; its pid in NS. The
# mounts live as long as the holder does, so the files can be read there
# after the program has ended.
ns_holder() {
    local ready="$SCENARIO_DIR/ns.ready" i
    rm -f "$ready"
    unshare -m --propagation private bash -c "$1"' && echo ok >"$0" && exec sleep 600' \
        "$ready" >>"$SCENARIO_DIR/ns.log" 2>&1 &
    NS=$!
    disown "$NS" 2>/dev/null
    remember_pid "$NS"
    for ((i = 0; i < 50; i++)); do
        [ -s "$ready" ] && return 0
        alive "$NS" || break
        sleep 0.1
    done
    NS_WHY=$(tail -c 300 "$SCENARIO_DIR/ns.log" 2>/dev/null)
    NS=""
    return 1
}

# in_ns COMMAND...: runs a command in the holder's mount namespace.
in_ns() { nsenter -t "$NS" -m -- "$@"; }

# ---------------------------------------------------------------- scenarios

# How a note file compares with the expected bytes, for the table.
file_verdict() {
    if cmp -s "$1" "$2"; then
        echo "= text, CR LF breaks"
    elif [ "$(tr -d '\r' <"$1")" = "$(tr -d '\r' <"$2" 2>/dev/null)" ]; then
        echo "= text but line breaks differ ($(tr -cd '\r' <"$2" | wc -c) CR, $(tr -cd '\n' <"$2" | wc -c) LF)"
    else
        echo "WRONG ($(stat -c %s "$2" 2>/dev/null || echo missing) bytes)"
    fi
}

# 1. A stop signal while a note holds text never stored: the program stores
# it and ends. One row per signal.
SIGNAL_TABLE=(TERM HUP INT)

scenario_signals() {
    local sig dir id text missing
    for sig in "${SIGNAL_TABLE[@]}"; do
        dir=$(new_app_dir "_$sig")
        # Two lines: the file separates them with CR LF.
        text="Texte pas encore sauve"$'\n'"SIG$sig 42"
        start_prog "$dir"
        if ! id=$(wait_window "$PID" '^pinvelo 1$' 10); then
            fail "SIG$sig: no window \"pinvelo 1\" appeared"
            row "SIG$sig" "no window" "-"
            continue
        fi
        activate "$id"
        typetext "$text"
        kill "-$sig" "$PID"
        if wait_gone "$PID" 10; then
            pass "SIG$sig ends the program"
        else
            fail "SIG$sig: still running after 10 s (windows: $(captions_of "$PID"))"
            kill_prog "$PID"
        fi
        printf '%s\r\n' "${text//$'\n'/$'\r\n'}" >"$SCENARIO_DIR/expected_$sig"
        check "SIG$sig: PINVL1.TXT holds the two typed lines, each ended by CR LF ($(bytes_of "$dir/PINVL1.TXT"))" \
            cmp -s "$SCENARIO_DIR/expected_$sig" "$dir/PINVL1.TXT"
        if [ -f "$dir/pinvelo.INI" ]; then
            missing=$(missing_keys "$dir/pinvelo.INI")
            check "SIG$sig: pinvelo.INI has [fiche1] with its thirteen keys (missing:${missing:- none})" [ -z "$missing" ]
        else
            fail "SIG$sig: pinvelo.INI was not written"
        fi
        check "SIG$sig: no lock is left behind" [ ! -e "$dir/.pinvelo.lock" ]
        row "SIG$sig with unsaved text" "$(alive "$PID" && echo "kept running" || echo "stored and ended")" \
            "PINVL1.TXT $(file_verdict "$SCENARIO_DIR/expected_$sig" "$dir/PINVL1.TXT"), INI $([ -f "$dir/pinvelo.INI" ] && [ -z "$(missing_keys "$dir/pinvelo.INI")" ] && echo "13 keys" || echo WRONG)"
    done
}

# 2. SIGKILL while "save now" replaces a large note: the note file is always
# the old bytes or the new ones, never a mix, and no temporary file ever
# shows up as a note. Kills are timed from the key press and from the moment
# the temporary file appears.
KILL_TABLE=(key:0 key:50 key:150 key:300 key:600 tmp:0 tmp:20 tmp:60 tmp:150)
KILL_REPEAT=2

scenario_kill_during_save() {
    local dir id mode delay entry rep i seen n old_count=0 new_count=0 lf_count=0 bad=0 hidden tmps extra max_tmps=0
    dir=$(new_app_dir)
    # About 3 MB of known text; the window shows it without the final CR LF.
    awk 'BEGIN { for (i = 0; i < 50000; i++) printf "ancienne ligne %06d de la fiche, texte connu.\r\n", i }' \
        >"$SCENARIO_DIR/old.txt"
    { head -c -2 "$SCENARIO_DIR/old.txt"; printf 'X\r\n'; } >"$SCENARIO_DIR/new.txt"
    # The same save with its line breaks stored as bare LF: whole, but not
    # the note's file format; told apart so that a torn file is never hidden.
    { tr -d '\r' <"$SCENARIO_DIR/new.txt" | head -c -2; printf 'X\r\n'; } >"$SCENARIO_DIR/new_lf.txt"
    printf '[fiche1]\r\nFiche_top=1500\r\nFiche_Left=1500\r\nFiche_width=6315\r\nFiche_Height=3990\r\n' \
        >"$SCENARIO_DIR/old.ini"
    echo "    old $(stat -c %s "$SCENARIO_DIR/old.txt") bytes, new $(stat -c %s "$SCENARIO_DIR/new.txt") bytes"
    for entry in "${KILL_TABLE[@]}"; do
        mode=${entry%%:*}
        delay=${entry#*:}
        for ((rep = 1; rep <= KILL_REPEAT; rep++)); do
            cp "$SCENARIO_DIR/old.txt" "$dir/PINVL1.TXT"
            cp "$SCENARIO_DIR/old.ini" "$dir/pinvelo.INI"
            # A state folder per start: the typed X that the typing journal
            # kept at each kill would come back at the next start, which is
            # the journal's own scenario, not this one.
            STATE_HOME="$SCENARIO_DIR/state_${mode}${delay}_$rep"
            start_prog "$dir"
            if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 20); then
                fail "$entry#$rep: the note window did not appear (windows: $(captions_of "$PID"))"
                kill_prog "$PID"
                bad=$((bad + 1))
                continue
            fi
            activate "$id"
            keys ctrl+End
            timeout 5 xdotool type X
            sleep 0.5
            seen=""
            timeout 5 xdotool key ctrl+F3
            if [ "$mode" = tmp ]; then
                # Builtin glob only: no fork between seeing the file and the kill.
                for ((i = 0; i < 20000; i++)); do
                    if compgen -G "$dir/.PINVL1.TXT.*.tmp" >/dev/null; then seen=1; break; fi
                done
            fi
            [ "$delay" -gt 0 ] && sleep "$(printf '0.%03d' "$delay")"
            kill -KILL "$PID" 2>/dev/null
            wait_gone "$PID" 3
            if cmp -s "$SCENARIO_DIR/old.txt" "$dir/PINVL1.TXT"; then
                old_count=$((old_count + 1)); n=old
            elif cmp -s "$SCENARIO_DIR/new.txt" "$dir/PINVL1.TXT"; then
                new_count=$((new_count + 1)); n=new
            elif cmp -s "$SCENARIO_DIR/new_lf.txt" "$dir/PINVL1.TXT"; then
                new_count=$((new_count + 1)); lf_count=$((lf_count + 1)); n="new, line breaks LF"
            else
                n="BROKEN ($(stat -c %s "$dir/PINVL1.TXT" 2>/dev/null || echo missing) bytes)"
                bad=$((bad + 1))
                cp "$dir/PINVL1.TXT" "$SCENARIO_DIR/broken_${mode}${delay}_${rep}.txt" 2>/dev/null
            fi
            extra=$(ls "$dir" | grep -v -x -e pinvelo -e PINVL1.TXT -e pinvelo.INI | tr '\n' ' ')
            tmps=$(ls -A "$dir" | grep -c '^\.PINVL1\.TXT\..*\.tmp$')
            [ "$tmps" -gt "$max_tmps" ] && max_tmps=$tmps
            echo "    kill after ${mode}+${delay}ms #$rep: file $n, hidden temporaries $tmps${seen:+, temporary seen}${extra:+, visible extra: $extra}"
            [ -n "$extra" ] && bad=$((bad + 1))
            if ! cmp -s "$SCENARIO_DIR/old.ini" "$dir/pinvelo.INI" && [ -n "$(missing_keys "$dir/pinvelo.INI")" ]; then
                echo "    pinvelo.INI neither old nor whole: $(bytes_of "$dir/pinvelo.INI")"
                bad=$((bad + 1))
            fi
        done
    done
    check "after $((${#KILL_TABLE[@]} * KILL_REPEAT)) kills PINVL1.TXT was always the old bytes ($old_count) or a whole save ($new_count), INI whole, no visible stray file ($bad faults)" \
        [ "$bad" -eq 0 ]
    check "a whole save keeps the CR LF line breaks of the note ($lf_count of $new_count saves wrote bare LF)" \
        [ "$lf_count" -eq 0 ]
    check "the kills hit both before and after the rename (old $old_count, new $new_count)" \
        eval '[ "$old_count" -gt 0 ] && [ "$new_count" -gt 0 ]'
    # Each start clears what the kill before it left, so they never pile up.
    check "no kill found more than its own hidden temporary file (at most $max_tmps)" [ "$max_tmps" -le 1 ]
    # One more as a killed save leaves it, so that the last start has one to clear.
    printf 'half a save' >"$dir/.PINVL1.TXT.0123abcd.tmp"
    hidden=$(ls -A "$dir" | grep -c '^\.PINVL1\.TXT\..*\.tmp$')
    tmps="?"
    # The next start, with whatever temporaries the kills left: one note.
    STATE_HOME="$SCENARIO_DIR/state_last"
    start_prog "$dir"
    if id=$(wait_window "$PID" '^pinvelo' 20); then
        sleep 1.5
        n=$(windows_of "$PID" '.*' | wc -l)
        check "the next start (with $hidden hidden temporaries left) opens exactly one window: $(captions_of "$PID")" \
            eval '[ "$n" -eq 1 ] && [ "$(caption "$id")" = "pinvelo 1 - PINVL1.TXT" ]'
        tmps=$(ls -A "$dir" | grep -c '\.tmp$')
        check "the next start removed the hidden temporaries the kills left ($hidden before, $tmps after)" \
            [ "$tmps" -eq 0 ]
    else
        fail "the next start showed no window"
    fi
    kill_prog "$PID"
    row "SIGKILL during save (${#KILL_TABLE[@]}x$KILL_REPEAT)" "killed" \
        "old $old_count / new $new_count (LF breaks: $lf_count) / torn-or-stray $bad; $hidden hidden temp left, next start 1 window, temps $tmps after it"
}

# 3. A lock left by a killed copy does not refuse the next start.
scenario_stale_lock() {
    local dir id first box
    dir=$(new_app_dir)
    start_prog "$dir"
    first=$PID
    if ! id=$(wait_window "$first" '^pinvelo 1$' 10); then
        fail "no window \"pinvelo 1\" appeared"
        return
    fi
    kill_prog "$first"
    check "the killed copy left its lock (.pinvelo.lock present)" [ -e "$dir/.pinvelo.lock" ]
    start_prog "$dir"
    if id=$(wait_window "$PID" '^pinvelo' 10); then
        sleep 1.5
        box=$(windows_of "$PID" "application est en cours")
        check "the next start is not refused (no \"L'application est en cours d'utilisation\" box)" [ -z "$box" ]
        check "the next start shows the note window \"pinvelo 1\" (windows: $(captions_of "$PID"))" \
            eval '[ -n "$(windows_of "$PID" "^pinvelo 1$")" ]'
        check "the lock now names the new copy ($(head -n1 "$dir/.pinvelo.lock" 2>/dev/null))" \
            [ "$(head -n1 "$dir/.pinvelo.lock" 2>/dev/null)" = "$PID" ]
        row "stale lock after SIGKILL" "started, $(captions_of "$PID")" "lock taken over by the new pid"
    else
        fail "the next start showed no window (alive: $(alive "$PID" && echo yes || echo no))"
        row "stale lock after SIGKILL" "no window" "-"
    fi
    kill_prog "$PID"
}

# The warning box of a failed store: a message box of the program, titled
# with its name, beside the note window. (Its prompt is not readable from X;
# the unit tests of the store check the words.) Sets BOX to its window.
expect_close_warning() {
    local pid=$1 what=$2
    if ! BOX=$(wait_window "$pid" '^pinvelo$' 10); then
        fail "$what: no warning box appeared (windows: $(captions_of "$pid"))"
        return 1
    fi
    pass "$what: the warning box \"$(caption "$BOX")\" appeared"
}

# 4. A full disk: closing an edited note fails, the window stays with its
# text and the old file stays whole; once there is room again, the same
# window stores the edited text.
scenario_full_disk() {
    local disk="$SCENARIO_DIR/disk" size id sz
    mkdir -p "$disk"
    printf 'Ancien texte sur le disque plein\r\n' >"$SCENARIO_DIR/old.txt"
    printf '[fiche1]\r\nFiche_top=1500\r\nFiche_Left=1500\r\nFiche_width=6315\r\nFiche_Height=3990\r\n' \
        >"$SCENARIO_DIR/old.ini"
    sz=$(stat -c %s "$EXE")
    size=$(((sz / 4096 + 64) * 4096))
    if ! ns_holder "mount -t tmpfs -o size=$size tmpfs '$disk' && cp '$EXE' '$disk/pinvelo' &&
            cp '$SCENARIO_DIR/old.txt' '$disk/PINVL1.TXT' && cp '$SCENARIO_DIR/old.ini' '$disk/pinvelo.INI'"; then
        fail "could not mount a tmpfs in a private mount namespace: $NS_WHY"
        row "full disk" "not run" "-"
        return
    fi
    start_prog "$disk"
    if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 10); then
        fail "the note window did not appear (windows: $(captions_of "$PID"); $(tail -c 200 "$SCENARIO_DIR/program.log"))"
        return
    fi
    in_ns sh -c "cat /dev/zero >'$disk/fill'" 2>/dev/null
    echo "    disk: $(in_ns df -k "$disk" | tail -n1)"
    check "the disk is full (no room for one more byte)" \
        eval '! in_ns sh -c "printf x >>\"$disk/fill\"" 2>/dev/null'
    activate "$id"
    keys ctrl+End
    typetext " et la suite"
    keys ctrl+F1
    expect_close_warning "$PID" "full disk"
    check "the note window is still there (windows: $(captions_of "$PID"))" \
        eval '[ -n "$(windows_of "$PID" "^pinvelo 1 - PINVL1.TXT$")" ]'
    check "PINVL1.TXT keeps its old content whole ($(bytes_of "/proc/$NS/root$disk/PINVL1.TXT"))" \
        in_ns cmp -s "$SCENARIO_DIR/old.txt" "$disk/PINVL1.TXT"
    check "no temporary is left ($(in_ns ls -A "$disk" | tr '\n' ' '))" \
        eval '[ -z "$(in_ns ls -A "$disk" | grep "\.tmp$")" ]'
    # Room again: the same window's text now reaches the file, proving the
    # window had kept it.
    [ -n "${BOX:-}" ] && { activate "$BOX"; keys Return; }
    in_ns rm -f "$disk/fill"
    if id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 5); then
        activate "$id"
        keys ctrl+F1
    fi
    wait_gone "$PID" 10
    printf 'Ancien texte sur le disque plein et la suite\r\n' >"$SCENARIO_DIR/new.txt"
    check "with room again, closing stores the kept text ($(bytes_of "/proc/$NS/root$disk/PINVL1.TXT"))" \
        in_ns cmp -s "$SCENARIO_DIR/new.txt" "$disk/PINVL1.TXT"
    row "full disk, close edited note" "warning, window kept open; stored once room came back" \
        "old PINVL1.TXT whole while full; new text after"
    kill_prog "$PID"
}

# 5. A read-only folder: the program starts, closing an edited note warns,
# and no file changes.
scenario_read_only() {
    local dir id before after
    dir=$(new_app_dir)
    printf 'Fiche en lecture seule\r\n' >"$dir/PINVL1.TXT"
    printf '[fiche1]\r\nFiche_top=1500\r\nFiche_Left=1500\r\nFiche_width=6315\r\nFiche_Height=3990\r\n' \
        >"$dir/pinvelo.INI"
    before=$(cd "$dir" && ls -A | sort && md5sum PINVL1.TXT pinvelo.INI)
    if ! ns_holder "mount --bind '$dir' '$dir' && mount -o remount,bind,ro '$dir'"; then
        fail "could not make a read-only bind mount in a private mount namespace: $NS_WHY"
        row "read-only folder" "not run" "-"
        return
    fi
    check "the folder is read-only in the namespace" eval '! in_ns touch "$dir/probe" 2>/dev/null'
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 10); then
        fail "the note window did not appear (windows: $(captions_of "$PID"))"
        row "read-only folder" "no window: $(captions_of "$PID")" "-"
        return
    fi
    pass "the program starts in a read-only folder and shows the note"
    activate "$id"
    keys ctrl+End
    typetext " modifiee"
    keys ctrl+F1
    expect_close_warning "$PID" "read-only folder"
    check "the note window is still there (windows: $(captions_of "$PID"))" \
        eval '[ -n "$(windows_of "$PID" "^pinvelo 1 - PINVL1.TXT$")" ]'
    kill_prog "$PID"
    after=$(cd "$dir" && ls -A | sort && md5sum PINVL1.TXT pinvelo.INI)
    check "the folder's files are as they were ($(ls -A "$dir" | tr '\n' ' '))" [ "$before" = "$after" ]
    row "read-only folder, close edited note" "started, warning, window kept open" \
        "$([ "$before" = "$after" ] && echo "files unchanged" || echo "FILES CHANGED")"
}

# 6. Two copies in two folders at once: neither is refused, each keeps its
# own lock and its own notes.
scenario_two_folders() {
    local a b pa pb ia ib
    a=$(new_app_dir A)
    b=$(new_app_dir B)
    start_prog "$a"
    pa=$PID
    start_prog "$b"
    pb=$PID
    ia=$(wait_window "$pa" '^pinvelo 1$' 10) || ia=""
    ib=$(wait_window "$pb" '^pinvelo 1$' 10) || ib=""
    sleep 1
    check "both copies show their note window, no refusal (A: $(captions_of "$pa"), B: $(captions_of "$pb"))" \
        eval '[ -n "$ia" ] && [ -n "$ib" ] && [ -z "$(windows_of "$pa" "application est en cours")$(windows_of "$pb" "application est en cours")" ]'
    check "each folder holds the lock of its own copy (A: $(head -n1 "$a/.pinvelo.lock" 2>/dev/null), B: $(head -n1 "$b/.pinvelo.lock" 2>/dev/null); pids $pa $pb)" \
        eval '[ "$(head -n1 "$a/.pinvelo.lock" 2>/dev/null)" = "$pa" ] && [ "$(head -n1 "$b/.pinvelo.lock" 2>/dev/null)" = "$pb" ]'
    if [ -z "$ia" ] || [ -z "$ib" ]; then
        row "two folders side by side" "a window is missing" "-"
        return
    fi
    activate "$ia"
    typetext "Note du dossier A"
    activate "$ib"
    typetext "Note du dossier B"
    activate "$ia"
    keys ctrl+F4
    activate "$ib"
    keys ctrl+F4
    wait_gone "$pa" 10
    wait_gone "$pb" 10
    printf 'Note du dossier A\r\n' >"$SCENARIO_DIR/a.txt"
    printf 'Note du dossier B\r\n' >"$SCENARIO_DIR/b.txt"
    check "A's note holds A's text ($(bytes_of "$a/PINVL1.TXT"))" cmp -s "$SCENARIO_DIR/a.txt" "$a/PINVL1.TXT"
    check "B's note holds B's text ($(bytes_of "$b/PINVL1.TXT"))" cmp -s "$SCENARIO_DIR/b.txt" "$b/PINVL1.TXT"
    check "each folder holds only its own note and settings (A: $(ls -A "$a" | tr '\n' ' '), B: $(ls -A "$b" | tr '\n' ' '))" \
        eval '[ "$(ls -A "$a" | sort | tr "\n" " ")" = "PINVL1.TXT pinvelo pinvelo.INI " ] &&
              [ "$(ls -A "$b" | sort | tr "\n" " ")" = "PINVL1.TXT pinvelo pinvelo.INI " ]'
    row "two folders side by side" "both started, both stored on Ctrl+F4" \
        "A: $(cmp -s "$SCENARIO_DIR/a.txt" "$a/PINVL1.TXT" && echo own text || echo WRONG), B: $(cmp -s "$SCENARIO_DIR/b.txt" "$b/PINVL1.TXT" && echo own text || echo WRONG)"
    kill_prog "$pa"
    kill_prog "$pb"
}

# ---------------------------------------------------------------- changes made elsewhere

# note_window PID NAME: the window that shows the note file NAME.
note_window() { wait_window "$1" " - $(name_pattern "$2")\$" "${3:-15}"; }

# name_pattern NAME: the file name as a pattern of itself.
name_pattern() { printf '%s' "$1" | sed 's/[].[()*+?^$\\]/\\&/g'; }

# waits_no_window PID NAME SECONDS: true once no window shows NAME.
waits_no_window() {
    local i
    for ((i = 0; i < $3 * 5; i++)); do
        [ -z "$(windows_of "$1" " - $(name_pattern "$2")\$")" ] && return 0
        sleep 0.2
    done
    return 1
}

# replace_by_rename FILE TEXT: what most synchronising tools do: a temporary
# file beside it, renamed over it.
replace_by_rename() {
    printf '%s\r\n' "$2" >"$(dirname "$1")/.sync-tool.tmp"
    mv -f "$(dirname "$1")/.sync-tool.tmp" "$1"
}

# in_any_note DIR TEXT: whether some note file of the folder holds the text.
in_any_note() { cat "$1"/PINVL*.TXT 2>/dev/null | tr -d '\r' | grep -qF "$2"; }

# The program follows what another program does to its files while it runs:
# a changed file's new text is shown, a deleted note closes, a new note file
# and a copy of a note file open in windows of their own.
scenario_sync_pickup() {
    local dir w1 w7 wc
    dir=$(new_app_dir)
    printf 'un\r\n' >"$dir/PINVL1.TXT"
    printf 'deux\r\n' >"$dir/PINVL2.TXT"
    printf 'trois\r\n' >"$dir/PINVL3.TXT"
    start_prog "$dir"
    w1=$(note_window "$PID" PINVL1.TXT) || { fail "no window shows PINVL1.TXT ($(captions_of "$PID"))"; return; }
    note_window "$PID" PINVL2.TXT >/dev/null || { fail "no window shows PINVL2.TXT"; return; }

    printf 'sept\r\n' >"$dir/PINVL7.TXT"
    if w7=$(note_window "$PID" PINVL7.TXT 10); then
        pass "a note file made elsewhere opened in a window of its own ($(caption "$w7"))"
    else
        fail "PINVL7.TXT made elsewhere opened no window ($(captions_of "$PID"))"
    fi

    rm -f "$dir/PINVL2.TXT"
    check "the unedited note whose file was deleted closed" waits_no_window "$PID" PINVL2.TXT 10
    check "and its file was not stored again" [ ! -e "$dir/PINVL2.TXT" ]

    replace_by_rename "$dir/PINVL1.TXT" "un change"
    sleep 2
    activate "$w1"
    keys ctrl+End
    typetext "!"
    keys ctrl+F3
    check "the note showed the new text of its file: typed after it and stored, it holds \"un change!\" ($(bytes_of "$dir/PINVL1.TXT"))" \
        eval '[ "$(tr -d "\r" <"$dir/PINVL1.TXT")" = "un change!" ]'

    printf 'copie de trois\r\n' >"$dir/PINVL3 (copie).TXT"
    if wc=$(note_window "$PID" 'PINVL3 (copie).TXT' 10); then
        pass "a copy of a note file opened in a window of its own ($(caption "$wc"))"
    else
        fail "the copy opened no window ($(captions_of "$PID"))"
    fi
    stop_prog "$PID"
    check "at the end the copy is a note of its own and gone ($(ls -A "$dir" | tr '\n' ' '))" \
        eval '[ ! -e "$dir/PINVL3 (copie).TXT" ] && in_any_note "$dir" "copie de trois"'
    check "note 3 is untouched ($(bytes_of "$dir/PINVL3.TXT"))" eval '[ "$(tr -d "\r" <"$dir/PINVL3.TXT")" = trois ]'
    row "changes made elsewhere while running" "followed: new, deleted, changed, copy" "$(ls "$dir" | tr '\n' ' ')"
}

# sync_writer FILE MODE LABEL SECONDS SEED: a simulated synchronising tool
# that writes "LABEL n" into FILE at random moments (seeded) for SECONDS,
# by temporary file and rename (MODE rename) or in place (MODE inplace);
# leaves the last text in FILE.last.
sync_writer() {
    local file=$1 mode=$2 label=$3 end=$((SECONDS + $4)) n=0
    RANDOM=$5
    while [ "$SECONDS" -lt "$end" ]; do
        n=$((n + 1))
        if [ "$mode" = rename ]; then
            printf '%s %d\r\n' "$label" "$n" >"$file.$n.tmp-sync"
            mv -f "$file.$n.tmp-sync" "$file"
        else
            printf '%s %d\r\n' "$label" "$n" >"$file"
        fi
        echo "$label $n" >"$file.last"
        sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    done
}

# Two simulated synchronising tools write two notes at random moments while
# the user types in the program; at the end the unedited note shows the last
# text, and nothing typed nor written elsewhere is lost. The seed is printed
# so that a failure can be replayed (SYNC_SEED=n).
scenario_sync_writers() {
    local dir seed w1 w2 w3 last1 last2
    dir=$(new_app_dir)
    seed=${SYNC_SEED:-$((RANDOM * 32768 + RANDOM))}
    echo "    seed $seed (replay: SYNC_SEED=$seed)"
    printf 'A 0\r\n' >"$dir/PINVL1.TXT"
    printf 'B 0\r\n' >"$dir/PINVL2.TXT"
    printf 'note de la personne\r\n' >"$dir/PINVL3.TXT"
    start_prog "$dir"
    w1=$(note_window "$PID" PINVL1.TXT) && w2=$(note_window "$PID" PINVL2.TXT) &&
        w3=$(note_window "$PID" PINVL3.TXT) || { fail "the notes did not open ($(captions_of "$PID"))"; return; }

    sync_writer "$dir/PINVL1.TXT" rename A 8 "$seed" &
    local wa=$!
    sync_writer "$dir/PINVL2.TXT" inplace B 8 "$((seed + 1))" &
    local wb=$!
    sleep 1
    # The user types meanwhile, in a note nobody else writes and in one the
    # tool rewrites.
    activate "$w3"
    keys ctrl+End
    typetext " tapee pendant"
    activate "$w1"
    keys ctrl+End
    typetext " ajout de la personne"
    wait "$wa" "$wb"
    last1=$(cat "$dir/PINVL1.TXT.last")
    last2=$(cat "$dir/PINVL2.TXT.last")
    rm -f "$dir"/*.last
    echo "    last texts written elsewhere: \"$last1\", \"$last2\""
    check "the program stayed alive through the bursts" alive "$PID"
    sleep 2
    activate "$w2"
    keys ctrl+End
    typetext "Z"
    keys ctrl+F3
    check "the unedited note ended showing the last text written elsewhere: \"${last2}Z\" ($(bytes_of "$dir/PINVL2.TXT"))" \
        eval '[ "$(tr -d "\r" <"$dir/PINVL2.TXT")" = "${last2}Z" ]'
    stop_prog "$PID"
    check "the text typed in the quiet note is stored" in_any_note "$dir" "note de la personne tapee pendant"
    check "the text typed in the note the tool rewrote is stored" in_any_note "$dir" "ajout de la personne"
    check "the last text the tool wrote there is kept ($(bytes_of "$dir/PINVL1.TXT"))" \
        eval '[ "$(tr -d "\r" <"$dir/PINVL1.TXT")" = "$last1" ]'
    row "simulated synchronising tools (seed $seed)" "typed text and both tools' last texts kept" \
        "$(ls "$dir" | tr '\n' ' ')"
}

# A note that cannot be stored (its folder is read-only) must not keep the
# program from ending: the text goes to a rescue file in the user's state
# folder, in UTF-8, and the program ends within 5 s of being told to. One
# row per way of ending:
#   SIGTERM            the signal alone: nobody is asked anything;
#   warning+SIGTERM    the signal while the warning of a plain close waits
#                      for an answer (a user who logs out on it);
#   ctrl+F4            quit all: the warning, answered by Return, then the end.
# The note file holds "é" as the single byte E9 of the code page; the rescue
# holds it in UTF-8.
RESCUE_TABLE=(SIGTERM warning+SIGTERM ctrl+F4)
RESCUE_OLD=$'Fiche prot\xe9g\xe9e'
RESCUE_TEXT=$'Fiche prot\xc3\xa9g\xc3\xa9e et la suite\r\nligne deux\r\n'

# rescue_case ENDING N: one row, in folders of its own; leaves the rescue
# file's name in RESCUED (empty when there is none).
rescue_case() {
    local ending=$1 n=$2 dir id t0 ms="" found state
    STATE_HOME="$SCENARIO_DIR/state$n"
    state="$STATE_HOME/pinvelo"
    RESCUED=""
    dir=$(new_app_dir "$n")
    printf '%s\r\n' "$RESCUE_OLD" >"$dir/PINVL1.TXT"
    cp "$dir/PINVL1.TXT" "$SCENARIO_DIR/old.txt"
    printf '%s' "$RESCUE_TEXT" >"$SCENARIO_DIR/expected.txt"
    if ! ns_holder "mount --bind '$dir' '$dir' && mount -o remount,bind,ro '$dir'"; then
        fail "$ending: could not make a read-only bind mount in a private mount namespace: $NS_WHY"
        row "$ending, note cannot be stored" "not run" "-"
        return
    fi
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 20); then
        fail "$ending: the note window did not appear (windows: $(captions_of "$PID"))"
        row "$ending, note cannot be stored" "no window" "-"
        return
    fi
    activate "$id"
    keys ctrl+End
    typetext " et la suite"$'\n'"ligne deux"
    case $ending in
    SIGTERM)
        t0=$(date +%s%N)
        kill -TERM "$PID"
        ;;
    warning+SIGTERM)
        keys ctrl+F1
        expect_close_warning "$PID" "$ending" || { kill_prog "$PID"; return; }
        t0=$(date +%s%N)
        kill -TERM "$PID"
        ;;
    ctrl+F4)
        keys ctrl+F4
        expect_close_warning "$PID" "$ending" || { kill_prog "$PID"; return; }
        activate "$BOX"
        t0=$(date +%s%N)
        timeout 5 xdotool key Return
        ;;
    esac
    if wait_gone "$PID" 15; then
        ms=$((($(date +%s%N) - t0) / 1000000))
        check "$ending: the program ends within 5 s (${ms} ms)" [ "$ms" -le 5000 ]
    else
        fail "$ending: still running after 15 s (windows: $(captions_of "$PID"))"
        kill_prog "$PID"
    fi
    found=$(ls "$state" 2>/dev/null | grep -x 'PINVL1\.TXT-[0-9]\{8\}-[0-9]\{6\}\.txt')
    check "$ending: one rescue file, named after the note and the time (${found:-none}; folder: $(ls -A "$state" 2>/dev/null | tr '\n' ' '))" \
        [ "$(echo "$found" | grep -c .)" -eq 1 ]
    RESCUED=$(echo "$found" | head -n1)
    check "$ending: the rescue holds the text in UTF-8, byte for byte ($(bytes_of "$state/$RESCUED"))" \
        cmp -s "$SCENARIO_DIR/expected.txt" "$state/$RESCUED"
    check "$ending: the state folder is the user's alone ($(stat -c %a "$state" 2>/dev/null))" \
        [ "$(stat -c %a "$state" 2>/dev/null)" = 700 ]
    check "$ending: the note file is as it was ($(bytes_of "$dir/PINVL1.TXT"))" \
        cmp -s "$SCENARIO_DIR/old.txt" "$dir/PINVL1.TXT"
    row "$ending, note cannot be stored" \
        "$(alive "$PID" && echo "kept running" || echo "rescued and ended${ms:+ in $ms ms}")" \
        "$(cmp -s "$SCENARIO_DIR/expected.txt" "$state/$RESCUED" && echo "rescue file = text (UTF-8)" || echo "rescue WRONG or missing")"
}

# The next start of the first row's program tells of its rescue, once: a
# box, and the file's name noted in the folder.
rescue_told_at_next_start() {
    local box told="$STATE_HOME/pinvelo/.deja-signales" i
    start_prog "$1"
    if ! box=$(wait_window "$PID" '^pinvelo$' 20); then
        fail "the next start told nothing (windows: $(captions_of "$PID"))"
        return
    fi
    pass "the next start tells of the rescued text in a box \"$(caption "$box")\" beside the note ($(captions_of "$PID"))"
    activate "$box"
    timeout 5 xdotool key Return
    for ((i = 0; i < 50; i++)); do
        grep -qxF "$RESCUED" "$told" 2>/dev/null && break
        sleep 0.2
    done
    check "the rescue is noted as told ($(tr '\n' ' ' <"$told" 2>/dev/null))" grep -qxF "$RESCUED" "$told"
    kill_prog "$PID"
}

scenario_rescue() {
    local n=0 ending
    for ending in "${RESCUE_TABLE[@]}"; do
        n=$((n + 1))
        rescue_case "$ending" "$n"
        [ "$n" -eq 1 ] && [ -n "$RESCUED" ] && rescue_told_at_next_start "$SCENARIO_DIR/app$n"
    done
}

# 7. The program dies with text typed and not stored: killed outright
# (SIGKILL, as an out-of-memory kill or a crash does) or cut off from its
# display. The typing journal, outside the notes folder, loses at most the
# last second; the next start brings the text back into its note, tells the
# user once, and closing stores it. Nothing new appears in the notes folder.
JOURNAL_OLD="Texte enregistre hier"
JOURNAL_TABLE=(kill:1.5 steady:1.2 xserver:1.5)

# The names in a notes folder, but the lock a killed program leaves.
notes_folder_names() { ls -A "$1" | grep -vx '\.pinvelo\.lock' | sort | tr '\n' ' '; }

# journal_files STATE: the journal's entries under a state folder.
journal_files() { find "$1/pinvelo/journal" -name '*.entry' -not -path '*/aside/*' 2>/dev/null; }

# entry_whole FILE: the entry's first line holds the checksum of the rest.
entry_whole() {
    local sum
    sum=$(head -n1 "$1" | sed -n 's/^PINVELO-JOURNAL 1 \([0-9a-f]\{64\}\)$/\1/p')
    [ -n "$sum" ] && [ "$(tail -n +2 "$1" | sha256sum | cut -d' ' -f1)" = "$sum" ]
}

# next_start_brings_back DIR EXPECTED LABEL: starts the program again on the
# suite's display: one box tells what came back; Ctrl+F4 then stores the
# note, whose file must be EXPECTED byte for byte.
next_start_brings_back() {
    local dir=$1 expected=$2 label=$3 box id
    start_prog "$dir"
    if ! box=$(wait_window "$PID" '^pinvelo$' 20); then
        fail "$label: the next start told of nothing brought back (windows: $(captions_of "$PID"))"
        kill_prog "$PID"
        return 1
    fi
    pass "$label: the next start tells what it brought back, in a box beside the note"
    activate "$box"
    timeout 5 xdotool key Return
    if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 10); then
        fail "$label: no note window after the box (windows: $(captions_of "$PID"))"
        kill_prog "$PID"
        return 1
    fi
    activate "$id"
    keys ctrl+F4
    wait_gone "$PID" 15 || { fail "$label: Ctrl+F4 did not end the program"; kill_prog "$PID"; }
    check "$label: PINVL1.TXT holds the text typed before the death, byte for byte ($(bytes_of "$dir/PINVL1.TXT"))" \
        cmp -s "$expected" "$dir/PINVL1.TXT"
}

journal_case() {
    local how=${1%%:*} wait=${1##*:} n=$2 dir id before after typed line
    STATE_HOME="$SCENARIO_DIR/state$n"
    dir=$(new_app_dir "$n")
    printf '%s\r\n' "$JOURNAL_OLD" >"$dir/PINVL1.TXT"
    before=$(notes_folder_names "$dir")
    local display_saved=$DISPLAY xvfb_saved=$XVFB_PID wm_saved=$WM_PID
    if [ "$how" = xserver ]; then
        # A display of its own, that this case kills.
        mkdir -p "$SCENARIO_DIR/x$n"
        if ! display_start "$SCENARIO_DIR/x$n" 1280 1024 60 66; then
            fail "$how: could not start a second X server"
            return
        fi
        remember_pid "$XVFB_PID"
    fi
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 20); then
        fail "$how: the note window did not appear (windows: $(captions_of "$PID"))"
        kill_prog "$PID"
        DISPLAY=$display_saved XVFB_PID=$xvfb_saved WM_PID=$wm_saved
        return
    fi
    activate "$id"
    keys ctrl+End
    # ASCII only: xdotool types a character outside the keyboard map by
    # remapping a key, which a client can read before the new map (the
    # journal's accents are proved byte for byte by the unit tests).
    typed=" et aujourd'hui, cafe"
    typetext "$typed"
    if [ "$how" = steady ]; then
        # Typing on for three seconds, a key every 150 ms: a write that
        # waited for a pause would never come.
        line="abcdefghijklmnopqrst"
        timeout 20 xdotool type --delay 150 "$line"
        typed="$typed$line"
    fi
    sleep "$wait"
    case $how in
    kill | steady) kill -KILL "$PID" ;;
    xserver)
        kill -KILL "$XVFB_PID"
        wait_gone "$PID" 10 || { fail "$how: the program outlived its display"; kill_prog "$PID"; }
        kill -KILL "$WM_PID" 2>/dev/null
        # A server killed outright leaves its lock and socket, which would
        # keep the display number taken for every later run.
        wait_gone "$XVFB_PID" 5
        rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
        DISPLAY=$display_saved XVFB_PID=$xvfb_saved WM_PID=$wm_saved
        export DISPLAY
        ;;
    esac
    wait_gone "$PID" 10
    after=$(notes_folder_names "$dir")
    check "$how: nothing new in the notes folder ($after)" [ "$before" = "$after" ]
    check "$how: the note file is as it was stored ($(bytes_of "$dir/PINVL1.TXT"))" \
        [ "$(cat "$dir/PINVL1.TXT")" = "$JOURNAL_OLD"$'\r' ]
    check "$how: one whole entry in the journal ($(journal_files "$STATE_HOME" | wc -l))" \
        [ "$(journal_files "$STATE_HOME" | wc -l)" -eq 1 ]
    check "$how: the journal folder is the user's alone ($(stat -c %a "$(dirname "$(journal_files "$STATE_HOME" | head -n1)")" 2>/dev/null))" \
        [ "$(stat -c %a "$(dirname "$(journal_files "$STATE_HOME" | head -n1)")" 2>/dev/null)" = 700 ]
    printf '%s%s\r\n' "$JOURNAL_OLD" "$typed" >"$SCENARIO_DIR/expected$n"
    next_start_brings_back "$dir" "$SCENARIO_DIR/expected$n" "$how"
    check "$how: the entry goes once the note is stored ($(journal_files "$STATE_HOME" | wc -l) left)" \
        [ "$(journal_files "$STATE_HOME" | wc -l)" -eq 0 ]
    row "$how ${wait}s after typing" "died" \
        "$(cmp -s "$SCENARIO_DIR/expected$n" "$dir/PINVL1.TXT" && echo "next start: text back, stored" || echo "text WRONG or lost")"
}

scenario_journal() {
    local n=0 c
    for c in "${JOURNAL_TABLE[@]}"; do
        n=$((n + 1))
        journal_case "$c" "$n"
    done
}

# 8. SIGKILL while the journal writes a large note's entry: the entry is the
# one before or the one after, never a mix, and the next start brings back
# one of those two texts whole. Kills are timed from the moment the entry's
# temporary file appears.
JOURNAL_KILL_TABLE=(0 5 20 60)

scenario_journal_kill_during_write() {
    local n=0 delay dir id tmp entry expected_a expected_b box SECONDS_START
    awk 'BEGIN { for (i = 0; i < 40000; i++) printf "ligne %06d de la fiche, texte connu.\r\n", i }' \
        >"$SCENARIO_DIR/big.txt"
    for delay in "${JOURNAL_KILL_TABLE[@]}"; do
        n=$((n + 1))
        STATE_HOME="$SCENARIO_DIR/state$n"
        dir=$(new_app_dir "$n")
        cp "$SCENARIO_DIR/big.txt" "$dir/PINVL1.TXT"
        start_prog "$dir"
        if ! id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 30); then
            fail "kill $delay ms into a write: no note window"
            kill_prog "$PID"
            continue
        fi
        activate "$id"
        keys ctrl+End
        # A first entry, whole on the disk...
        timeout 5 xdotool type --delay 30 "A"
        wait_until 5 [ -n "$(journal_files "$STATE_HOME")" ]
        sleep 1
        # ...then the next write, killed in the middle.
        entry=$(journal_files "$STATE_HOME" | head -n1)
        tmp="$(dirname "$entry")/.$(basename "$entry").tmp"
        timeout 5 xdotool type --delay 30 "B"
        # Watched without a process per look: the write lasts milliseconds.
        SECONDS_START=$SECONDS
        until [ -e "$tmp" ] || [ $((SECONDS - SECONDS_START)) -ge 5 ]; do :; done
        [ -e "$tmp" ] || tmp=""
        [ "$delay" -gt 0 ] && sleep "$(awk -v d="$delay" 'BEGIN { printf "%.3f", d / 1000 }')"
        kill -KILL "$PID"
        wait_gone "$PID" 10
        entry=$(journal_files "$STATE_HOME" | head -n1)
        check "kill ${delay} ms into a write (temporary file seen: $([ -n "$tmp" ] && echo yes || echo no)): the entry is whole" \
            entry_whole "$entry"
        expected_a="$SCENARIO_DIR/expected${n}a" expected_b="$SCENARIO_DIR/expected${n}b"
        { head -c -2 "$SCENARIO_DIR/big.txt"; printf 'A\r\n'; } >"$expected_a"
        { head -c -2 "$SCENARIO_DIR/big.txt"; printf 'AB\r\n'; } >"$expected_b"
        start_prog "$dir"
        if box=$(wait_window "$PID" '^pinvelo$' 30); then
            activate "$box"
            timeout 5 xdotool key Return
        fi
        if id=$(wait_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 20); then
            activate "$id"
            keys ctrl+F4
        fi
        wait_gone "$PID" 20 || kill_prog "$PID"
        check "kill ${delay} ms into a write: the next start brings back the text before or after the write, whole" \
            eval 'cmp -s "$expected_a" "$dir/PINVL1.TXT" || cmp -s "$expected_b" "$dir/PINVL1.TXT"'
        row "SIGKILL ${delay} ms into a journal write" "died" \
            "$(cmp -s "$expected_b" "$dir/PINVL1.TXT" && echo "newer entry back" || { cmp -s "$expected_a" "$dir/PINVL1.TXT" && echo "older entry back" || echo WRONG; })"
    done
}

ALL_SCENARIOS=(signals kill_during_save stale_lock full_disk read_only rescue two_folders sync_pickup sync_writers journal journal_kill_during_write)

limit_of() {
    case $1 in
    kill_during_save) echo 240 ;;
    signals) echo 60 ;;
    rescue) echo 120 ;;
    sync_pickup | sync_writers) echo 90 ;;
    journal) echo 150 ;;
    journal_kill_during_write) echo 200 ;;
    *) echo 40 ;;
    esac
}

# ---------------------------------------------------------------- one scenario

# Started again with --scenario NAME: that one scenario, then out.
scenario_mode "$@"

# ---------------------------------------------------------------- the suite

suite_args "$@"
exit_if_missing "$(tools_missing Xvfb openbox xdotool xprop unshare nsenter mount timeout awk od md5sum sha256sum)"

started=$SECONDS
suite_work faults
TABLE="$WORK/table"
: >"$TABLE"
export TABLE

cleanup() {
    # The programs are killed outright: a stop signal would store notes.
    end_remembered KILL
    display_stop
    remove_work "${FAULTS_KEEP:-0}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of our own, from :87 up (the e2e suite starts at :97).
suite_display_x 87 96
display_start_wm "$WORK"
echo "display $DISPLAY, openbox $WM_PID, work $WORK"

run_scenarios
echo
echo "fault | what the program did | what was on disk"
awk -F'\t' '{ printf "%s | %s | %s\n", $1, $2, $3 }' "$TABLE"
echo
suite_totals faults
