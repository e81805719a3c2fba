#!/usr/bin/env bash
# The performance figures of Pinvelo, measured on a real X server (Xvfb with
# the openbox window manager) against a floor program that shows the same
# number of plain empty windows of a note's default inner size. Each figure
# is printed with its budget and verdict: CPU beside wall time, memory split
# into pixels and heap. A report, not a test: a missed budget is printed as
# MISSED; the exit status is non-zero only when a figure could not be
# measured.
#
# Usage: bash scripts/bench.sh
# BENCH_BUILD=dir   the Release build folder (build-bench).
# BENCH_KEEP=1      keeps the temporary folders.
# BENCH_ONLY=startup  only the start-up figures against the floor (the rows
#                   up to the memory a note), for checking those alone.
set -u

ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The helpers shared with the display suites (the program's windows, keys,
# the pid list), with the private X server and window manager.
. "$ROOT/tests/lib/harness.sh" || exit 1
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
RUNS=3          # start-up runs; the median is kept
RUNS_ONE=9      # for the one-note start-up, whose tens of milliseconds a
                # busy spell of the machine moves more than the others
N=200           # notes for the many-notes figures
N_MANY=1000     # and for a heavy user's start-up, beside them
started=$SECONDS

bash "$ROOT/scripts/deps.sh" bench || { echo "could not install the packages" >&2; exit 1; }

# ---------------------------------------------------------------- build
echo "== building Release into $BUILD"
mkdir -p "$BUILD"
# Ninja and the compiler cache where the machine has them, for a folder not
# configured before: a build done once is not done again.
configure=(-DCMAKE_BUILD_TYPE=Release -DPINVELO_BENCH=ON)
[ -f "$BUILD/CMakeCache.txt" ] || ! command -v ninja >/dev/null || configure+=(-G Ninja)
! command -v ccache >/dev/null || configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$ROOT" -B "$BUILD" "${configure[@]}" >"$BUILD/bench-build.log" 2>&1 &&
    cmake --build "$BUILD" -j2 --target pinvelo >>"$BUILD/bench-build.log" 2>&1 ||
    { echo "build failed, see $BUILD/bench-build.log" >&2; exit 1; }
EXE=$BUILD/pinvelo
cmake --build "$BUILD" -j2 --target pinvelo_floor >>"$BUILD/bench-build.log" 2>&1 ||
    { echo "floor build failed, see $BUILD/bench-build.log" >&2; exit 1; }
FLOOR=$BUILD/pinvelo_floor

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

# The table of every row made, how each was made, and the status.
report_and_exit() {
    local r h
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
}

median() { sort -n | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]}'; }

# journal_rows SIZE HOW: the typing journal's figures from the program's
# timing lines: how long each write held the interface (the snapshot of
# the text), and how long its entry took to reach the disk (made, written,
# flushed) on the writer's thread. A change is on the disk within the
# journal's delay (500 ms) plus that second figure: the promise is a second.
journal_rows() {
    local held written n
    held=$(sed -n 's/^pinvelo-timing: journal snapshot held the interface in \([0-9.]*\) ms.*/\1/p' "$APP_LOG")
    written=$(sed -n 's/^pinvelo-timing: journal entry written in \([0-9.]*\) ms.*/\1/p' "$APP_LOG")
    n=$(grep -c . <<<"$written")
    if [ "$n" -ge 1 ]; then
        echo "   journal: $n entries written, interface held median $(median <<<"$held") ms (slowest $(sort -n <<<"$held" | tail -n1)), written median $(median <<<"$written") ms (slowest $(sort -n <<<"$written" | tail -n1))"
        row "journal: interface held per write, $1 note" "$(sort -n <<<"$held" | tail -n1)" 16 ms \
            "$2; the program's 'pinvelo-timing: journal snapshot held the interface' lines, slowest of $(grep -c . <<<"$held")"
        row "journal: entry written, $1 note" "$(sort -n <<<"$written" | tail -n1)" 500 ms \
            "$2; the program's 'pinvelo-timing: journal entry written' lines (text turned, checksummed, written, fsync, renamed), slowest of $n"
    else
        not_measured "journal: entry written, $1 note" "500 ms" "no 'journal entry written' line from the program" fail
    fi
}

# make_notes DIR COUNT: a program folder with COUNT one-line notes.
make_notes() {
    local dir=$1 i
    mkdir -p "$dir"
    cp "$EXE" "$dir/pinvelo"
    for ((i = 1; i <= $2; i++)); do printf 'note numero %d\r\n' "$i" >"$dir/PINVL$i.TXT"; done
}

# start_app TEMPLATE: a fresh copy of the folder, the program started in it
# with its timing output; sets APP_DIR, APP_PID, APP_LOG. In two steps for
# the timed starts, whose clock starts once the copy is made.
prepare_app() {
    APP_DIR=$(mktemp -d "$WORK/run.XXXXXX")
    cp -a "$1/." "$APP_DIR/"
    APP_LOG=$APP_DIR.log
}
launch_app() {
    (cd "$WORK" && PINVELO_TIMING=1 exec "$APP_DIR/pinvelo" 2>"$APP_LOG" >/dev/null) &
    APP_PID=$!
    remember_pid "$APP_PID"
}
start_app() {
    prepare_app "$1"
    launch_app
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
# busy with its windows for a while (after a thousand windows, tens of
# seconds): each timed run starts once they are done. Done means the window
# manager manages no window any more (the bench's own windows are all there
# is on its display), and then neither the X server nor the window manager
# has used more than a tick of processor time in half a second; at most a
# minute in all. How long it waited goes to the error output, one line a
# run, so that the captured figures stay as they are.
SETTLE_CAP_S=60
SETTLE_QUIET_S=0.5
ticks_all() {   # ticks_all PID...: their utime + stime, the command name skipped
    local pid stat sum=0
    for pid in "$@"; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        set -- ${stat##*) }
        sum=$((sum + ${12} + ${13}))
    done
    echo "$sum"
}
managed_windows() {
    timeout 5 xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/^_NET_CLIENT_LIST(WINDOW): window id # *//p' | grep -o '0x[0-9a-f]*' | wc -l
}
settle() {
    local t0 t1 gone_ns before after now quiet_since limit
    t0=$(now_ns)
    limit=$((t0 + SETTLE_CAP_S * 1000000000))
    while [ "$(managed_windows)" -gt 0 ] && [ "$(now_ns)" -lt "$limit" ]; do sleep 0.1; done
    gone_ns=$(now_ns)
    before=$(ticks_all "$XVFB_PID" "$WM_PID")
    quiet_since=$(now_ns)
    while :; do
        sleep 0.1
        now=$(now_ns)
        after=$(ticks_all "$XVFB_PID" "$WM_PID")
        if [ $((after - before)) -gt 1 ]; then
            before=$after quiet_since=$now
        elif awk -v d="$((now - quiet_since))" -v q="$SETTLE_QUIET_S" 'BEGIN {exit !(d >= q * 1e9)}'; then
            break
        fi
        [ "$now" -lt "$limit" ] || break
    done
    t1=$(now_ns)
    printf '   settled in %s s (windows gone after %s s)%s\n' "$(awk -v n="$((t1 - t0))" 'BEGIN {printf "%.1f", n / 1e9}')" \
        "$(awk -v n="$((gone_ns - t0))" 'BEGIN {printf "%.1f", n / 1e9}')" \
        "$([ "$t1" -ge "$limit" ] && echo ", stopped at the cap of $SETTLE_CAP_S s")" >&2
}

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
CLK_TCK=$(getconf CLK_TCK)

# ---------------------------------------------------------------- 1, 2, 4: start-up against the floor
# One run of the program or the floor, started through bench_spawn.py: the
# wall time from the launch until the window manager has mapped every
# window (the "every window exposed at" line, the wall clock at the last
# window's first expose). Start-up is over two seconds after that, as a
# user's machine sees it from outside; at that moment the resident memory
# is read, split into pixels and heap, and the program is ended, so that
# the kernel's account of the ended process gives the processor time until
# then: every thread, those that ended before too, in nanoseconds (wait4).
# Beside it, the sum over the threads still alive of
# /proc/PID/task/*/schedstat at the same moment, which misses the ended
# ones. Prints "wall_ms cpu_ms rss_kB anon_kB shmem_kB live_threads_ms".
SETTLED_S=2
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
exposed_ns() { sed -n "s/^$2: every window exposed at \([0-9]*\)$/\1/p" "$1" | head -n1; }
ms_of_ns() { awk -v n="$1" 'BEGIN {printf "%.1f", n / 1e6}'; }
measure_run() {   # measure_run SPAWN_OUT LOG PREFIX
    local out=$1 i ns pid launch mem live=0 n f
    for ((i = 0; i < 500; i++)); do [ -s "$out.pid" ] && break; sleep 0.01; done
    read -r pid launch <"$out.pid" 2>/dev/null || return 1
    remember_pid "$pid"
    for ((i = 0; i < 2400; i++)); do
        ns=$(exposed_ns "$2" "$3")
        [ -n "$ns" ] && break
        alive "$pid" || return 1
        sleep 0.05
    done
    [ -n "$ns" ] || return 1
    sleep "$SETTLED_S"
    alive "$pid" || return 1
    mem="$(status_kb "$pid" VmRSS) $(status_kb "$pid" RssAnon) $(status_kb "$pid" RssShmem)"
    for f in /proc/"$pid"/task/*/schedstat; do read -r n _ <"$f" 2>/dev/null && live=$((live + n)); done
    kill -KILL "$pid" 2>/dev/null
    for ((i = 0; i < 500; i++)); do [ -s "$out" ] && break; sleep 0.01; done
    [ -s "$out" ] || return 1
    echo "$(((ns - launch) / 1000000)) $(ms_of_ns "$(cat "$out")") $mem $(ms_of_ns "$live")"
}
# spawned_run OUT LOG PREFIX: measures the run started through bench_spawn.py
# as OUT, and sees it ended whatever happened.
spawned_run() {
    local out=$1 launcher=$2 result pid
    result=$(measure_run "$out" "$3" "$4")
    read -r pid _ <"$out.pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    wait "$launcher" 2>/dev/null
    rm -f "$out" "$out.pid"
    [ -n "$result" ] && echo "$result"
}
program_run() {   # program_run TEMPLATE
    local out=$WORK/spawned
    settle
    prepare_app "$1"
    (cd "$WORK" && PINVELO_TIMING=1 exec python3 "$ROOT/scripts/bench_spawn.py" "$out" "$APP_DIR/pinvelo" \
        2>"$APP_LOG" >/dev/null) &
    remember_pid "$!"
    spawned_run "$out" "$!" "$APP_LOG" pinvelo-timing
    rm -rf "$APP_DIR" "$APP_LOG"
}
floor_run() {     # floor_run N
    local out=$WORK/spawned log=$WORK/floor-run.log
    settle
    python3 "$ROOT/scripts/bench_spawn.py" "$out" "$FLOOR" "$1" 2>"$log" >/dev/null &
    remember_pid "$!"
    spawned_run "$out" "$!" "$log" floor-timing
}
# alternate COUNT TEMPLATE N: COUNT runs of the program on TEMPLATE and of
# the floor with N windows, one of each in turn, so that a slower spell of
# the machine weighs on both alike; sets P_RUNS and F_RUNS, a run a line.
alternate() {
    local r
    P_RUNS="" F_RUNS=""
    for ((r = 0; r < $1; r++)); do
        P_RUNS+=$(program_run "$2")$'\n'
        F_RUNS+=$(floor_run "$3")$'\n'
    done
    P_RUNS=$(grep . <<<"$P_RUNS") F_RUNS=$(grep . <<<"$F_RUNS")
}
col() { awk -v k="$1" '{print $k}' | median; }
complete() { [ "$(grep -c . <<<"$1")" -eq "${2:-$RUNS}" ]; }
times() { awk -v a="$1" -v f="$2" 'BEGIN {printf "%.1f", a * f}'; }
CPU_HOW="user + system time of every thread, from the kernel's account of the process (wait4 in scripts/bench_spawn.py, to the microsecond) ended $SETTLED_S s after its last window's first expose; median of $RUNS"

make_notes "$WORK/many" "$N"
make_notes "$WORK/lots" "$N_MANY"
make_notes "$WORK/one" 1

echo "== start-up against the floor ($RUNS runs each with $N and $N_MANY notes, $RUNS_ONE with 1, program and floor in turn)"
alternate "$RUNS" "$WORK/many" "$N"
P_N=$P_RUNS F_N=$F_RUNS
alternate "$RUNS" "$WORK/lots" "$N_MANY"
P_M=$P_RUNS F_M=$F_RUNS
alternate "$RUNS_ONE" "$WORK/one" 1
P_1=$P_RUNS F_1=$F_RUNS
for v in P_N F_N P_M F_M P_1 F_1; do
    printf '   %s (wall ms, cpu ms, VmRSS, RssAnon, RssShmem kB, live threads cpu ms):\n' "$v"
    sed 's/^/      /' <<<"${!v}"
done

# many_rows COUNT PROGRAM_RUNS FLOOR_RUNS: the CPU and wall rows of a start-up
# on COUNT notes against the floor's COUNT windows.
many_rows() {
    local n=$1 pw fw pc fc
    if ! complete "$2" || ! complete "$3"; then
        not_measured "CPU until start-up is over, $n notes vs floor" "1.25 x floor" "a run gave no exposure line" fail
        not_measured "wall time until every window is mapped, $n notes vs floor" "1.25 x floor" "a run gave no exposure line" fail
        return
    fi
    pw=$(col 1 <<<"$2") fw=$(col 1 <<<"$3") pc=$(col 2 <<<"$2") fc=$(col 2 <<<"$3")
    echo "   $n: program wall $pw ms, CPU $pc ms (live threads $(col 6 <<<"$2") ms); floor wall $fw ms, CPU $fc ms (live threads $(col 6 <<<"$3") ms)"
    row "CPU until start-up is over, $n notes vs floor" "$pc" "$(times "$fc" 1.25)" ms \
        "$CPU_HOW; budget 1.25 x the floor's ($fc ms: 'pinvelo_floor $n', $n plain 419x241 windows shown one by one); the threads alive at the end alone: program $(col 6 <<<"$2") ms, floor $(col 6 <<<"$3") ms"
    row "wall time until every window is mapped, $n notes vs floor" "$pw" "$(times "$fw" 1.25)" ms \
        "from the launch (the wall clock in bench_spawn.py just before it starts the program) to the wall clock of the last window's first expose event (PINVELO_TIMING line 'every window exposed at'); median of $RUNS; budget 1.25 x the floor's ($fw ms, same line of the floor)"
}
many_rows "$N" "$P_N" "$F_N"
many_rows "$N_MANY" "$P_M" "$F_M"
if complete "$P_1" "$RUNS_ONE" && complete "$F_1" "$RUNS_ONE"; then
    pw1=$(col 1 <<<"$P_1") fw1=$(col 1 <<<"$F_1")
    echo "   1: program wall $pw1 ms, CPU $(col 2 <<<"$P_1") ms; floor wall $fw1 ms, CPU $(col 2 <<<"$F_1") ms"
    row "start-up with 1 note until shown vs floor" "$pw1" "$(times "$fw1" 1.25)" ms \
        "from the launch to the note's first expose event, median of $RUNS_ONE, program and floor run in turn; budget 1.25 x the floor's one window ($fw1 ms)"
else
    not_measured "start-up with 1 note until shown vs floor" "1.25 x floor" "a run gave no exposure line" fail
fi
# A note's share: what COUNT notes cost beyond one, over COUNT - 1, so that
# what the program pays once does not thin out over more notes.
per() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN {printf "%.2f", (a - b) / (n - 1)}'; }
if complete "$P_N" && complete "$P_M" && complete "$P_1" "$RUNS_ONE"; then
    pc1=$(col 2 <<<"$P_1")
    per_n=$(per "$(col 2 <<<"$P_N")" "$pc1" "$N") per_m=$(per "$(col 2 <<<"$P_M")" "$pc1" "$N_MANY")
    echo "   CPU a note: $per_m ms with $N_MANY notes, $per_n ms with $N"
    row "CPU a note, $N_MANY notes vs $N" "$per_m" "$(times "$per_n" 1.10)" ms \
        "(CPU with $N_MANY notes - CPU with 1) / $((N_MANY - 1)), against the same with $N notes ($per_n ms a note), the medians above; budget 1.10 x the $N-note figure"
else
    not_measured "CPU a note, $N_MANY notes vs $N" "1.10 x $N notes" "a run gave no figure" fail
fi
# Memory a note: the growth from 1 to COUNT, over COUNT - 1, against the
# floor's; the split says where it goes: RssShmem holds the windows' pixels
# (the X server's shared-memory images), RssAnon the heap.
memory_row() {   # memory_row COUNT PROGRAM_RUNS FLOOR_RUNS
    local n=$1 k
    local -a pm fm
    if ! complete "$2" || ! complete "$3" || ! complete "$P_1" "$RUNS_ONE" || ! complete "$F_1" "$RUNS_ONE"; then
        not_measured "resident memory a note, $n notes less 1, vs floor" "floor + 25 kB" "a run gave no figure" fail
        return
    fi
    for k in 3 4 5; do
        pm[k]=$(per "$(col $k <<<"$2")" "$(col $k <<<"$P_1")" "$n")
        fm[k]=$(per "$(col $k <<<"$3")" "$(col $k <<<"$F_1")" "$n")
    done
    echo "   a note of $n: ${pm[3]} kB (pixels ${pm[5]}, heap ${pm[4]}); a floor window: ${fm[3]} kB (pixels ${fm[5]}, heap ${fm[4]})"
    row "resident memory a note, $n notes less 1, vs floor" "${pm[3]}" "$(awk -v f="${fm[3]}" 'BEGIN {printf "%.1f", f + 25}')" kB \
        "VmRSS $SETTLED_S s after the last window's first expose (medians of $RUNS with $n notes, of $RUNS_ONE with 1), ($n notes less 1) / $((n - 1)); split: pixels (RssShmem) ${pm[5]} kB, heap (RssAnon) ${pm[4]} kB; budget the floor's ${fm[3]} kB a window (pixels ${fm[5]}, heap ${fm[4]}) + 25 kB"
}
memory_row "$N" "$P_N" "$F_N"
memory_row "$N_MANY" "$P_M" "$F_M"
[ "${BENCH_ONLY:-}" = startup ] && report_and_exit

# ---------------------------------------------------------------- 5: idle
echo "== idle CPU"
start_app "$WORK/many"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    # The caret blinks for 10 s after the last input (here, the start): the
    # program is idle from then on.
    sleep 12
    t0=$(ticks_of "$APP_PID")
    sleep 5
    t1=$(ticks_of "$APP_PID")
fi
kill_app "$APP_PID"
if [ -n "${t1:-}" ]; then
    row "idle CPU, $N notes open, 5 s" "$((t1 - t0))" 0 ticks \
        "utime+stime of /proc/PID/stat ($CLK_TCK ticks a second) 5 s apart, from 12 s after the timing line (the caret blinks for the first 10 s after the last input, then stops)"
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
    journal_rows "10 MB" "the typing above"
else
    not_measured "one typed character in a 10 MB note until painted" "16 ms" "the program did not start" fail
fi
kill_app "$APP_PID"

# ---------------------------------------------------------------- 8: the journal of a 10 kB note
echo "== typing into a 10 kB note"
mkdir -p "$WORK/small10k"
cp "$EXE" "$WORK/small10k/pinvelo"
awk 'BEGIN { for (i = 0; i < 100; i++) printf "%098d\r\n", i }' >"$WORK/small10k/PINVL1.TXT"
start_app "$WORK/small10k"
if wait_timing "$APP_LOG" pinvelo-timing "$APP_PID" >/dev/null; then
    w=$(wait_window "$APP_PID" '^pinvelo ' 10)
    activate "$w"
    timeout 5 xdotool key ctrl+End
    # Five bursts of typing, each followed by a pause longer than the
    # journal's delay: five entries written.
    for burst in 1 2 3 4 5; do
        timeout 10 xdotool type --delay 100 "abcde"
        sleep 1
    done
    journal_rows "10 kB" "xdotool type --delay 100, five bursts of five characters a second apart"
else
    not_measured "journal entry written, 10 kB note" "500 ms" "the program did not start" fail
fi
kill_app "$APP_PID"

# ---------------------------------------------------------------- report
report_and_exit
