# What the scripts that drive the built program on a private X server share:
# the display suites (tests/e2e, tests/faults, tests/a11y) and the benchmark.
# Sourced, not run; it also sources display.sh (the X server) and pids.sh
# (the processes to end at clean-up) beside it. Everything here is
# self-contained: scripts/bench.sh uses it, it uses nothing of scripts/.
#
#   . "$(dirname "${BASH_SOURCE[0]}")/../lib/harness.sh" || exit 1
#
# Variables it reads, set by the caller:
#   WORK          the run's temporary folder
#   RESULTS       a file that gets one PASS or FAIL line a check
#   SCENARIO      the name the result lines carry
#   SCENARIO_DIR  the scenario's folder: program copies, program.log
#   EXE           the program under test, an absolute path
#   PIDS          the file of remembered processes (pids.sh)
#   ALL_SCENARIOS the scenarios run when none is named (suite_args)
#   started       $SECONDS when the run began (suite_totals)
# Optional:
#   SCREEN_W, SCREEN_H  the X server's size (1280 x 1024)
#   SCENARIO_LIMIT the seconds one scenario may take (30), unless the suite
#                 has its own limit_of
#   PROG_PREFIX   an array: a command the program is started through
#                 (nsenter, say); empty by default
#   PROG_ENV      an array of NAME=VALUE added to the program's environment
#   EXTRA_LOGS    names of further logs in SCENARIO_DIR that a failure prints
#                 when they exist (besides program.log)
# Sets: PID (start_prog), ID (need_window), EXE and SCENARIOS (suite_args), WORK RESULTS PIDS
# (suite_work), XVFB_PID and WM_PID (display.sh).
#
# A suite may replace one of these after sourcing, e.g. limit_of for bounds
# that differ between scenarios, or start_prog to add to what launch_prog does.

HARNESS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$HARNESS_ROOT/tests/lib/display.sh" || return 1
. "$HARNESS_ROOT/tests/lib/pids.sh" || return 1

PROG_PREFIX=()
PROG_ENV=()
EXTRA_LOGS=""

# ---------------------------------------------------------------- results

pass() { echo "PASS $SCENARIO: $*"; echo PASS >>"$RESULTS"; }
# A failure's line goes into RESULTS whole (on one line), so that the
# suite's last lines can name it again: a log cut in its middle keeps them.
fail() {
    local line="FAIL $SCENARIO: $*"
    echo "$line"
    echo "${line//$'\n'/ }" >>"$RESULTS"
}

# check DESCRIPTION COMMAND...: one result line from a command's status.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

failures() { grep -c '^FAIL' "$RESULTS"; }

# ---------------------------------------------------------------- processes

alive() {
    [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) [ZX] ' "/proc/$1/stat" 2>/dev/null
}

# wait_gone PID SECONDS: true once the process has ended.
wait_gone() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        alive "$1" || return 0
        sleep 0.1
    done
    ! alive "$1"
}

# stop_prog PID: a stop signal, then SIGKILL after 3 s.
stop_prog() {
    alive "$1" || return 0
    kill -TERM "$1" 2>/dev/null
    wait_gone "$1" 3 || kill -KILL "$1" 2>/dev/null
}

# kill_prog PID: SIGKILL at once (a stop signal would store the notes).
kill_prog() {
    alive "$1" || return 0
    kill -KILL "$1" 2>/dev/null
    wait_gone "$1" 3
}

# ---------------------------------------------------------------- files

# A file's bytes on one line, for the messages.
bytes_of() { od -An -c "$1" 2>/dev/null | tr -s ' \n' ' ' | head -c 200; }

# new_app_dir [SUFFIX]: a fresh program folder holding nothing but a copy of
# the executable; prints its path.
new_app_dir() {
    local dir="$SCENARIO_DIR/app${1:-}"
    mkdir -p "$dir"
    cp "$EXE" "$dir/pinvelo"
    echo "$dir"
}

# ini_value FILE SECTION KEY: the value of KEY in [SECTION] of an INI file
# (CR LF or LF lines); fails when there is none.
ini_value() {
    tr -d '\r' <"$1" | awk -v s="[$2]" -v k="$3" '
        /^\[/ {in_s = ($0 == s); next}
        in_s && index($0, k "=") == 1 {print substr($0, length(k) + 2); found = 1; exit}
        END {exit !found}'
}

# The thirteen keys the program stores for each note.
INI_KEYS="Fiche_top Fiche_Left Fiche_width Fiche_Height texte_FontName texte_FontSize
texte_FontBold texte_FontItalic texte_Col_fond texte_Col_car Aide_Statut Menus_Visibles PicBar_Visible"

# missing_keys FILE: the keys of [fiche1] missing from an INI file ("" when
# all thirteen are there).
missing_keys() {
    local k m=""
    for k in $INI_KEYS; do
        ini_value "$1" fiche1 "$k" >/dev/null || m="$m $k"
    done
    echo "$m"
}

# ---------------------------------------------------------------- the program

# program_session: the caller's local "session", the environment the
# program runs in: X11, the display's Wayland session (GNOME's) left to the
# program's own choice, as it is for its users. Without a session bus of the
# suite's own (the a11y suite's), one that is not there: with no address at
# all, the bus library forks to launch a bus, and a child forked while
# another thread holds a lock of the sanitizer's allocator hangs on it, and
# its parent with it, before the first window (3 starts in 600 on a loaded
# machine). A desktop gives its programs a bus, and a build without the
# sanitizer has the C library's allocator, which stays usable in such a
# child.
program_session() {
    session=(-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
    [ -n "${WAYLAND_DISPLAY:-}" ] && session=(-u QT_QPA_PLATFORM)
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] ||
        session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus")
}

# launch_prog DIR [ARGS...]: starts DIR/pinvelo from the scenario's folder
# (the program must find its own folder itself), through PROG_PREFIX and with
# PROG_ENV added, on X11 (the display's Wayland session, if any, left to the
# program's own choice); its output goes to program.log, its pid is left in
# PID and remembered for the clean-up.
launch_prog() {
    local dir=$1 session
    shift
    program_session
    (cd "$SCENARIO_DIR" && exec "${PROG_PREFIX[@]}" env "${session[@]}" \
        "${PROG_ENV[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
        "$dir/pinvelo" "$@" >>"$SCENARIO_DIR/program.log" 2>&1) &
    PID=$!
    remember_pid "$PID"
}

start_prog() { launch_prog "$@"; }

# run_client DIR [ARGS...]: runs DIR/pinvelo in the foreground as a user's
# second start would (a key bound to it, the launcher), with the same
# session as launch_prog and a bound of 30 s; its output goes to client.log
# and its exit status is the function's.
run_client() {
    local dir=$1 session
    shift
    program_session
    (cd "$SCENARIO_DIR" && exec timeout 30 "${PROG_PREFIX[@]}" env "${session[@]}" \
        "${PROG_ENV[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
        "$dir/pinvelo" "$@" >>"$SCENARIO_DIR/client.log" 2>&1)
}

# ---------------------------------------------------------------- windows

# windows_of PID REGEX: visible top-level windows of a process whose caption
# matches (the match of xdotool ignores case; callers compare the exact
# caption).
windows_of() {
    timeout 5 xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null
}

# wait_window PID REGEX SECONDS: prints the first matching window.
wait_window() {
    local i ids
    for ((i = 0; i < $3 * 5; i++)); do
        ids=$(windows_of "$1" "$2")
        if [ -n "$ids" ]; then
            echo "$ids" | head -n1
            return 0
        fi
        alive "$1" || return 1
        sleep 0.2
    done
    return 1
}

# need_window PID PATTERN SECONDS: sets ID to the program's first window of
# that caption, or records the failure and returns 1.
need_window() {
    ID=$(wait_window "$1" "$2" "$3") && return 0
    local state="had ended" log="${SCENARIO_DIR:-.}/program.log"
    alive "$1" && state="was still running"
    fail "no window \"$(sed 's/^\^//; s/\$$//' <<<"$2")\" appeared in $3 s: the program $state" \
        "(windows: $(captions_of "$1"); program.log ends: $(tail -c 200 "$log" 2>/dev/null | tr '\n' ' '))"
    return 1
}

caption() { timeout 5 xdotool getwindowname "$1" 2>/dev/null; }

# captions_of PID: the captions of all its visible windows, quoted, for the
# messages.
captions_of() {
    local w
    for w in $(windows_of "$1" '.*'); do printf '"%s" ' "$(caption "$w")"; done
}

# ---------------------------------------------------------------- keyboard

# Puts the keyboard focus on a window; keys then go without --window, which
# Qt would take for synthetic events and ignore for function keys.
# wait_until SECONDS COMMAND...: true as soon as the command succeeds,
# trying it once more when the time is up.
wait_until() {
    local limit=$1 i
    shift
    for ((i = 0; i < limit * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

activate() {
    local i
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1
    # The window manager names the active window before the keyboard focus
    # has followed; on a busy machine keys sent in between go nowhere.
    for ((i = 0; i < 50; i++)); do
        [ "$(timeout 2 xdotool getwindowfocus 2>/dev/null)" = "$1" ] && break
        sleep 0.1
    done
    sleep 0.3
}

keys() {
    timeout 10 xdotool key --delay 80 "$@"
    sleep 0.5
}

# Types text; each line feed in it is a press of Return (xdotool would send
# a Linefeed key, which the text box does not take for a new line).
typetext() {
    local first=1 line
    while IFS= read -r line; do
        [ "$first" = 1 ] || timeout 5 xdotool key Return
        first=0
        [ -n "$line" ] && timeout 20 xdotool type --delay 30 "$line"
    done <<<"$1"
    sleep 0.4
}

# ---------------------------------------------------------------- the run

# tools_missing TOOL...: the tools not found in PATH, each after a space.
tools_missing() {
    local tool m=""
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || m="$m $tool"
    done
    echo "$m"
}

# exit_if_missing LIST: ends the script with status 77 (skipped) when LIST,
# from tools_missing, names anything.
exit_if_missing() {
    [ -z "$1" ] && return 0
    echo "missing tools:$1 (scripts/deps.sh test installs them)" >&2
    exit 77
}

# suite_args "$@": the program (EXE, made absolute) and the scenarios named
# after it (SCENARIOS, all of ALL_SCENARIOS when none); usage and status 2
# when the program is not there.
suite_args() {
    EXE=${1:-}
    if [ -z "$EXE" ] || [ ! -x "$EXE" ]; then
        echo "usage: $0 /path/to/pinvelo [scenario...]" >&2
        exit 2
    fi
    EXE=$(readlink -f "$EXE")
    shift
    if [ $# -gt 0 ]; then SCENARIOS=("$@"); else SCENARIOS=("${ALL_SCENARIOS[@]}"); fi
}

# suite_work NAME: the run's temporary folder (WORK), its empty result and
# pid files, and a private runtime folder for Qt (the user's may not exist:
# CI, root). All exported for the scenarios, which run in a shell of their own.
suite_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/pinvelo-$1.XXXXXX")
    RESULTS="$WORK/results"
    PIDS="$WORK/pids"
    : >"$RESULTS"
    : >"$PIDS"
    export WORK RESULTS PIDS EXE
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The desktop's Trash, where a destroyed note goes, is the run's own: a
    # test never puts a file in the user's.
    export XDG_DATA_HOME="$WORK/data"
}

# remove_work KEEP: the temporary folder goes, unless KEEP is 1.
remove_work() {
    if [ "${1:-0}" = 1 ]; then
        echo "kept $WORK"
    else
        rm -rf "$WORK"
    fi
}

# suite_display_x FIRST LAST: an X server of our own, on the first free
# display from :FIRST to :LAST; ends the script as a failed run when none
# would start. The window manager is the caller's next step
# (display_start_wm), so that a keyboard map can go in between.
suite_display_x() {
    display_start_x "$WORK" "${SCREEN_W:-1280}" "${SCREEN_H:-1024}" "$1" "$2" && return 0
    echo "could not start Xvfb: $(tail -c 300 "$WORK/xvfb.log" 2>/dev/null)" >&2
    echo "0 passed, 1 failed"
    exit 1
}

# suite_desktop DESKTOP FIRST LAST: the display and window manager of one of
# the desktops of display.sh, its X display from :FIRST to :LAST
# where it runs on Xvfb. Ends the script as skipped (77) when the desktop is
# not installed, and as a failed run, with its logs, when it is installed
# and does not start.
suite_desktop() {
    local desktop=$1 tools log
    if ! tools=$(desktop_tools "$desktop"); then
        echo "no desktop \"$desktop\" (one of: $DESKTOPS)" >&2
        exit 2
    fi
    # shellcheck disable=SC2086 # the list of tools
    exit_if_missing "$(tools_missing $tools)"
    display_start_desktop "$desktop" "$WORK" "${SCREEN_W:-1280}" "${SCREEN_H:-1024}" "$2" "$3" && return 0
    echo "the desktop $desktop did not start:" >&2
    for log in "$WORK/xvfb.log" "$WORK/$desktop.log"; do
        [ -s "$log" ] && tail -n 20 "$log" | sed "s|^|    $(basename "$log"): |" >&2
    done
    echo "0 passed, 1 failed"
    exit 1
}

# sanitizer_report LOG: a failure when a sanitizer build reported a memory
# or undefined-behaviour fault in the program's output.
sanitizer_report() {
    if grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$1" 2>/dev/null; then
        fail "the program reported: $(grep -m1 -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$1")"
    fi
}

# run_one_scenario NAME: one scenario, in the shell of its own that a time
# bound can end, and what the program reported of its own faults.
run_one_scenario() {
    SCENARIO=$1
    SCENARIO_DIR="$WORK/$SCENARIO"
    mkdir -p "$SCENARIO_DIR"
    "scenario_$SCENARIO"
    sanitizer_report "$SCENARIO_DIR/program.log"
}

# scenario_mode "$@": when the script was started again with --scenario
# NAME (by run_scenarios), runs that scenario and ends the script.
scenario_mode() {
    [ "${1:-}" = "--scenario" ] || return 0
    run_one_scenario "$2"
    exit 0
}

# show_program_log SCENARIO: what the program itself wrote during a scenario
# that failed, and any of EXTRA_LOGS it left.
show_program_log() {
    local f="$WORK/$1/program.log" name
    if [ -s "$f" ]; then
        echo "    program.log of $1 (last 40 lines):"
        tail -n 40 "$f" | sed 's/^/    | /'
    else
        echo "    program.log of $1: empty or missing"
    fi
    for name in $EXTRA_LOGS; do
        f="$WORK/$1/$name"
        [ -e "$f" ] || continue
        if [ -s "$f" ]; then
            echo "    $name of $1 (last 40 lines):"
            tail -n 40 "$f" | sed 's/^/    | /'
        else
            echo "    $name of $1: empty"
        fi
    done
}

# limit_of SCENARIO: the seconds one scenario may take, start to end.
limit_of() { echo "${SCENARIO_LIMIT:-30}"; }

# run_scenarios: each of SCENARIOS in a shell of its own ("$0" --scenario
# NAME) within its limit_of; a scenario that overruns or checks nothing
# fails, a failed one has its logs printed, and whatever it left running is
# ended before the next.
run_scenarios() {
    local s before failed_before t0 limit rc
    for s in "${SCENARIOS[@]}"; do
        if ! declare -F "scenario_$s" >/dev/null; then
            SCENARIO=$s fail "no such scenario"
            continue
        fi
        echo "--- $s"
        before=$(wc -l <"$RESULTS")
        failed_before=$(failures)
        t0=$SECONDS
        limit=$(limit_of "$s")
        timeout -k 3 "$limit" bash "$0" --scenario "$s"
        rc=$?
        if [ "$rc" -ne 0 ]; then
            SCENARIO=$s fail "stopped after ${limit}s (exit $rc)"
        elif [ "$(wc -l <"$RESULTS")" -eq "$before" ]; then
            SCENARIO=$s fail "checked nothing"
        fi
        [ "$(failures)" -gt "$failed_before" ] && show_program_log "$s"
        end_remembered KILL
        echo "    ($((SECONDS - t0)) s)"
    done
}

# suite_totals NAME: the run's time and counts; true when nothing failed.
suite_totals() {
    local passed failed
    passed=$(grep -c '^PASS' "$RESULTS")
    failed=$(failures)
    echo "$1 took $((SECONDS - started)) s"
    if [ "$failed" -gt 0 ]; then
        echo "what failed:"
        grep '^FAIL' "$RESULTS" | sed 's/^/  /'
    fi
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
