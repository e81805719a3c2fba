#!/usr/bin/env bash
# The performance figures of Pinvelo, measured on a real X server (Xvfb with
# the openbox window manager) against a floor program that shows the same
# number of plain empty windows of a note's size. A report, not a test: a
# missed budget is printed as MISSED; the exit status is non-zero only when a
# figure could not be measured.
#
# Usage: bash scripts/bench.sh
# BENCH_BUILD=dir   the Release build folder (build-bench).
# BENCH_KEEP=1      keeps the temporary folders.
set -u

ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The helpers shared with the display suites (the program's windows, keys,
# the pid list), with the private X server and window manager.
. "$ROOT/tests/lib/harness.sh" || exit 1
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
RUNS=3          # start-up runs; the median is kept
N=200           # notes for the many-notes figures
started=$SECONDS

bash "$ROOT/scripts/deps.sh" bench || { echo "could not install the packages" >&2; exit 1; }

# ---------------------------------------------------------------- build
echo "== building Release into $BUILD"
mkdir -p "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPINVELO_BENCH=ON >"$BUILD/bench-build.log" 2>&1 &&
    cmake --build "$BUILD" -j2 --target pinvelo >>"$BUILD/bench-build.log" 2>&1 ||
    { echo "build failed, see $BUILD/bench-build.log" >&2; exit 1; }
EXE=$BUILD/pinvelo
if grep -q pinvelo_floor "$ROOT/CMakeLists.txt"; then
    cmake --build "$BUILD" -j2 --target pinvelo_floor >>"$BUILD/bench-build.log" 2>&1 ||
        { echo "floor build failed, see $BUILD/bench-build.log" >&2; exit 1; }
    FLOOR=$BUILD/pinvelo_floor
else
    # Not yet in the main project: a small project of its own.
    mkdir -p "$BUILD/floor-src"
    cat >"$BUILD/floor-src/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.25)
project(pinvelo_floor LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(pinvelo_floor $ROOT/bench/floor/floor.cpp)
target_link_libraries(pinvelo_floor PRIVATE Qt6::Widgets)
CM
    cmake -S "$BUILD/floor-src" -B "$BUILD/floor" -DCMAKE_BUILD_TYPE=Release >>"$BUILD/bench-build.log" 2>&1 &&
        cmake --build "$BUILD/floor" -j2 >>"$BUILD/bench-build.log" 2>&1 ||
        { echo "floor build failed, see $BUILD/bench-build.log" >&2; exit 1; }
    FLOOR=$BUILD/floor/pinvelo_floor
fi

# ---------------------------------------------------------------- X server
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pinvelo-bench.XXXXXX")
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Rescued notes waiting in the user's real folders would greet the timed
# starts with a message: the benchmark has folders of its own.
export XDG_STATE_HOME="$WORK/state" TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
PIDS="$WORK/pids"
: >"$PIDS"

cleanup() {
    end_remembered KILL
    display_stop
    remove_work "${BENCH_KEEP:-0}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of our own, from :67 up, skipping those in use.
display_start "$WORK" 1280 1024 67 96 || { echo "could not start Xvfb" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
echo "== display $DISPLAY, openbox $WM_PID, work $WORK"

# ---------------------------------------------------------------- helpers
ROWS=()      # figure|measured|budget|ratio|verdict
HOWS=()      # figure: command
FAILED=0

now_ns() { date +%s%N; }

# row FIGURE MEASURED BUDGET UNIT HOW: measured and budget are numbers.
row() {
    local ratio verdict
    ratio=$(awk -v m="$2" -v b="$3" 'BEGIN {if (b > 0) printf "%.2f", m / b; else print (m > 0 ? "inf" : "0.00")}')
    verdict=$(awk -v m="$2" -v b="$3" 'BEGIN {print (m <= b ? "ok" : "MISSED")}')
    ROWS+=("$1|$2 $4|$3 $4|$ratio|$verdict")
    HOWS+=("$1: $5")
}
not_measured() {
    ROWS+=("$1|not measured|$2|-|-")
    HOWS+=("$1: $3")
    [ "${4:-}" = fail ] && FAILED=1
}

median() { sort -n | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]}'; }

# make_notes DIR COUNT: a program folder with COUNT one-line notes.
make_notes() {
    local dir=$1 i
    mkdir -p "$dir"
    cp "$EXE" "$dir/pinvelo"
    for ((i = 1; i <= $2; i++)); do printf 'note numero %d\r\n' "$i" >"$dir/PINVL$i.TXT"; done
}

# start_app TEMPLATE: a fresh copy of the folder, the program started in it
# with its timing output; sets APP_DIR, APP_PID, APP_LOG.
start_app() {
    APP_DIR=$(mktemp -d "$WORK/run.XXXXXX")
    cp -a "$1/." "$APP_DIR/"
    APP_LOG=$APP_DIR.log
    (cd "$WORK" && PINVELO_TIMING=1 exec "$APP_DIR/pinvelo" 2>"$APP_LOG" >/dev/null) &
    APP_PID=$!
    remember_pid "$APP_PID"
}

# wait_timing LOG PREFIX PID: prints the milliseconds of the timing line.
wait_timing() {
    local i ms
    for ((i = 0; i < 1200; i++)); do
        ms=$(sed -n "s/^$2: shown [0-9]* windows in \([0-9]*\) ms$/\1/p" "$1" | head -n1)
        [ -n "$ms" ] && { echo "$ms"; return 0; }
        alive "$3" || break
        sleep 0.05
    done
    return 1
}

kill_app() { kill -KILL "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# A copy that has just ended leaves the X server and the window manager
# busy with its windows for a while; each timed run starts after that.
settle() { sleep 2; }

# startup_median TEMPLATE: median over RUNS of the program's timing line.
startup_median() {
    local r ms
    for ((r = 0; r < RUNS; r++)); do
        settle
        start_app "$1"
        ms=$(wait_timing "$APP_LOG" pinvelo-timing "$APP_PID") || { kill_app "$APP_PID"; return 1; }
        kill_app "$APP_PID"
        rm -rf "$APP_DIR"
        echo "$ms"
    done | median
}

# floor_median N: median over RUNS of the floor's timing line.
floor_median() {
    local r
    for ((r = 0; r < RUNS; r++)); do
        settle
        "$FLOOR" "$1" --exit 2>&1 >/dev/null | sed -n 's/^floor-timing: shown [0-9]* windows in \([0-9]*\) ms$/\1/p'
    done | median
}

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # utime + stime
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

make_notes "$WORK/many" "$N"
make_notes "$WORK/one" 1

# ---------------------------------------------------------------- 1, 2: start-up
echo "== start-up"
for count in "$N" 1; do
    tpl=$WORK/many what="$count notes"
    [ "$count" = 1 ] && tpl=$WORK/one what="1 note"
    prog=$(startup_median "$tpl")
    floor=$(floor_median "$count")
    if [ -n "$prog" ] && [ -n "$floor" ]; then
        echo "   $what: program $prog ms, floor $floor ms (medians of $RUNS)"
        row "start-up, $what vs floor $count windows" "$prog" "$((2 * floor))" ms \
            "PINVELO_TIMING=1 pinvelo with $what of one line, line 'pinvelo-timing' (median of $RUNS, fresh folder each, kill -KILL after, 2 s pause before each run); budget 2 x 'pinvelo_floor $count --exit' line 'floor-timing' ($floor ms, median of $RUNS, same pauses)"
    else
        not_measured "start-up, $what vs floor $count windows" "2 x floor" "no timing line from the program or the floor" fail
    fi
done

# ---------------------------------------------------------------- 4, 5: memory and idle
echo "== memory and idle CPU"
start_app "$WORK/one"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    sleep 2
    rss1=$(rss_kb "$APP_PID")
fi
kill_app "$APP_PID"
start_app "$WORK/many"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    sleep 2
    rss200=$(rss_kb "$APP_PID")
    # The caret blinks for 10 s after the last input (here, the start): the
    # program is idle from then on.
    sleep 10
    t0=$(ticks_of "$APP_PID")
    sleep 5
    t1=$(ticks_of "$APP_PID")
fi
kill_app "$APP_PID"
# The floor's own growth, for comparison: a window's pixels alone take room.
floor_rss() {
    local p r
    "$FLOOR" "$1" 2>"$WORK/floor-rss.log" >/dev/null &
    p=$!
    remember_pid "$p"
    for ((i = 0; i < 600; i++)); do grep -q '^floor-timing' "$WORK/floor-rss.log" && break; sleep 0.05; done
    sleep 2
    r=$(rss_kb "$p")
    kill_app "$p"
    echo "$r"
}
floor1=$(floor_rss 1)
floorN=$(floor_rss "$N")
if [ -n "${floor1:-}" ] && [ -n "${floorN:-}" ]; then
    echo "   floor VmRSS: 1 window $floor1 kB, $N windows $floorN kB"
    row "(floor) resident memory, $N windows less 1 window" "$(awk -v a="$floorN" -v b="$floor1" 'BEGIN {printf "%.1f", (a - b) / 1024}')" \
        "$(awk -v n="$N" 'BEGIN {printf "%.1f", n * 0.35}')" MB \
        "for comparison, not a budget of the program: VmRSS of 'pinvelo_floor $N' ($floorN kB) less 'pinvelo_floor 1' ($floor1 kB), 2 s after their timing line"
fi
if [ -n "${rss1:-}" ] && [ -n "${rss200:-}" ]; then
    echo "   VmRSS: 1 note $rss1 kB, $N notes $rss200 kB"
    row "resident memory, $N notes less 1 note" "$(awk -v a="$rss200" -v b="$rss1" 'BEGIN {printf "%.1f", (a - b) / 1024}')" \
        "$(awk -v n="$N" 'BEGIN {printf "%.1f", n * 0.35}')" MB \
        "VmRSS of /proc/PID/status 2 s after the timing line, $N notes ($rss200 kB) less 1 note ($rss1 kB)"
else
    not_measured "resident memory, $N notes less 1 note" "$N x 0.35 MB" "VmRSS could not be read" fail
fi
if [ -n "${t1:-}" ]; then
    row "idle CPU, $N notes open, 5 s" "$((t1 - t0))" 0 ticks \
        "utime+stime of /proc/PID/stat ($(getconf CLK_TCK) ticks a second) 5 s apart, from 12 s after the timing line (the caret blinks for the first 10 s after the last input, then stops)"
else
    not_measured "idle CPU, $N notes open, 5 s" "0 ticks" "the program did not start" fail
fi

# ---------------------------------------------------------------- 3: QuitAll
echo "== QuitAll with $N edited notes"
start_app "$WORK/many"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    sleep 1
    # The window manager may still be mapping the last ones: look until all are seen.
    for ((i = 0; i < 30; i++)); do
        mapfile -t wins < <(timeout 20 xdotool search --all --onlyvisible --pid "$APP_PID" --name '^pinvelo ' 2>/dev/null)
        [ "${#wins[@]}" -ge "$N" ] && break
        sleep 0.5
    done
    # A few xdotool runs edit every note: activate it, then a key (a chain
    # stops at its first failing step, so it is kept short).
    e0=$SECONDS
    for ((k = 0; k < ${#wins[@]}; k += 20)); do
        chain=()
        for w in "${wins[@]:k:20}"; do chain+=(windowactivate --sync "$w" key z); done
        timeout 60 xdotool "${chain[@]}" >/dev/null 2>&1
    done
    echo "   typed 'z' into ${#wins[@]} windows in $((SECONDS - e0)) s"
    sleep 1
    before_quit=$(now_ns)
    timeout 5 xdotool key ctrl+F4
    q0=$before_quit
    for ((i = 0; i < 600; i++)); do alive "$APP_PID" || break; sleep 0.01; done
    q1=$(now_ns)
    wait "$APP_PID" 2>/dev/null
    if alive "$APP_PID"; then
        kill_app "$APP_PID"
        not_measured "QuitAll, $N edited notes" "1 x floor $N" "the program did not end within 6 s of Ctrl+F4" fail
    else
        edited=0 sections=0
        for ((i = 1; i <= N; i++)); do
            grep -q z "$APP_DIR/PINVL$i.TXT" 2>/dev/null && edited=$((edited + 1))
            tr -d '\r' <"$APP_DIR/pinvelo.INI" 2>/dev/null | grep -qx "\[fiche$i\]" && sections=$((sections + 1))
        done
        echo "   $edited of $N note files hold the typed character, $sections of $N sections stored"
        floor=$(floor_median "$N")
        ms=$(((q1 - q0) / 1000000))
        if [ "$edited" -eq "$N" ] && [ "$sections" -eq "$N" ] && [ -n "$floor" ]; then
            row "QuitAll, $N edited notes vs floor $N" "$ms" "$floor" ms \
                "xdotool windowactivate --sync + key z in every window, then xdotool key ctrl+F4; time from the key until the pid has ended (polled every 10 ms); checked: $edited files hold the z, $sections [ficheN] sections; budget 1 x floor $N ($floor ms)"
        else
            not_measured "QuitAll, $N edited notes vs floor $N" "1 x floor $N" \
                "ended after $ms ms, but only $edited files edited and $sections sections stored" fail
        fi
    fi
else
    kill_app "$APP_PID"
    not_measured "QuitAll, $N edited notes" "1 x floor $N" "the program did not start" fail
fi

# ---------------------------------------------------------------- 6: the 10 MB note
echo "== the 10 MB note"
mkdir -p "$WORK/big"
cp "$EXE" "$WORK/big/pinvelo"
# 10 MB of 100-character lines (98 letters and CR LF).
awk 'BEGIN {l = ""; for (i = 0; i < 98; i++) l = l sprintf("%c", 97 + i % 26);
            for (i = 0; i < 104858; i++) printf "%s\r\n", l}' >"$WORK/big/PINVL1.TXT"
big=$(startup_median "$WORK/big")
small=$(startup_median "$WORK/one")
if [ -n "$big" ] && [ -n "$small" ]; then
    echo "   start-up: 10 MB note $big ms, small note $small ms"
    row "opening a 10 MB note" "$((big - small))" 500 ms \
        "start-up with one 10 MB note ($big ms) less with one small note ($small ms), PINVELO_TIMING medians of $RUNS"
else
    not_measured "opening a 10 MB note" "500 ms" "no timing line" fail
fi
start_app "$WORK/big"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    w=$(wait_window "$APP_PID" '^pinvelo ' 10)
    activate "$w"
    timeout 10 xdotool key z
    sleep 2
    m0=$(stat -c %.9Y "$APP_DIR/PINVL1.TXT")
    s0=$(now_ns)
    timeout 5 xdotool key ctrl+F3
    m1=$m0
    for ((i = 0; i < 1000; i++)); do
        m1=$(stat -c %.9Y "$APP_DIR/PINVL1.TXT" 2>/dev/null || echo "$m0")
        [ "$m1" != "$m0" ] && break
        sleep 0.01
    done
    if [ "$m1" != "$m0" ] && grep -q z "$APP_DIR/PINVL1.TXT"; then
        ms=$(awk -v m="$m1" -v s="$s0" 'BEGIN {printf "%d", m * 1000 - s / 1000000}')
        row "storing a 10 MB note (Ctrl+F3)" "$ms" 500 ms \
            "xdotool key z, then xdotool key ctrl+F3: the file's new modification time (stat %.9Y) less the time just before the key was sent; holds the key's delivery too, so an upper bound"
    else
        not_measured "storing a 10 MB note (Ctrl+F3)" "500 ms" "the file did not change within 10 s of Ctrl+F3" fail
    fi
else
    not_measured "storing a 10 MB note (Ctrl+F3)" "500 ms" "the program did not start" fail
fi
kill_app "$APP_PID"

# ---------------------------------------------------------------- 7: a typed character
# PINVELO_TIMING also makes the program write "pinvelo-timing: key painted in
# X.X ms" for every character typed into a note: from the key press's arrival
# in the program until the text area has finished painting it.
echo "== typing into the 10 MB note"
start_app "$WORK/big"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    w=$(wait_window "$APP_PID" '^pinvelo ' 10)
    activate "$w"
    # Ten characters at the start, ten at the end, ten in the middle (the
    # scroll bar middle-clicked at half its height, then a click in the text).
    timeout 30 xdotool type --delay 150 abcdefghij
    timeout 5 xdotool key ctrl+End
    sleep 0.5
    timeout 30 xdotool type --delay 150 abcdefghij
    geo=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)
    gw=$(sed -n 's/^WIDTH=//p' <<<"$geo") gh=$(sed -n 's/^HEIGHT=//p' <<<"$geo")
    timeout 5 xdotool mousemove --window "$w" $((gw - 8)) $((gh / 2)) click 2
    sleep 0.5
    timeout 5 xdotool mousemove --window "$w" $((gw / 2)) $((gh / 2)) click 1
    sleep 0.5
    timeout 30 xdotool type --delay 150 abcdefghij
    sleep 0.5
    keys=$(sed -n 's/^pinvelo-timing: key painted in \([0-9.]*\) ms$/\1/p' "$APP_LOG")
    nkeys=$(grep -c . <<<"$keys")
    if [ "$nkeys" -ge 30 ]; then
        kmed=$(median <<<"$keys")
        kmax=$(sort -n <<<"$keys" | tail -n1)
        echo "   $nkeys characters: median $kmed ms, slowest $kmax ms"
        row "one typed character in a 10 MB note until painted" "$kmed" 16 ms \
            "xdotool type --delay 150, ten characters at the start, ten after Ctrl+End, ten in the middle (scroll bar middle-clicked at half height, then a click in the text); the program's 'pinvelo-timing: key painted in' lines (key press arrives until the text area's paint has ended), median of $nkeys (slowest $kmax ms)"
    else
        not_measured "one typed character in a 10 MB note until painted" "16 ms" \
            "only $nkeys of 30 'key painted' lines from the program" fail
    fi
else
    not_measured "one typed character in a 10 MB note until painted" "16 ms" "the program did not start" fail
fi
kill_app "$APP_PID"

# ---------------------------------------------------------------- report
echo
{
    echo "figure|measured|budget|ratio|verdict"
    for r in "${ROWS[@]}"; do echo "$r"; done
} | column -t -s '|'
echo
echo "How each figure was made:"
for h in "${HOWS[@]}"; do echo "  - $h"; done
echo
echo "bench took $((SECONDS - started)) s"
exit "$FAILED"
