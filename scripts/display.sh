# A private X server for the scripts that drive the program on a real
# display (the e2e and fault suites, the benchmark): Xvfb on a free display
# number, then the openbox window manager. Sourced, not run:
#
#   . scripts/display.sh
#   display_start WORKDIR WIDTH HEIGHT [FIRST [LAST]] || { echo "could not start Xvfb"; exit 1; }
#   ...
#   display_stop            # in the script's cleanup trap
#
# display_start is display_start_x followed by display_start_wm, for a
# script that must do something in between (a keyboard map, say).
# The logs go to WORKDIR/xvfb.log and WORKDIR/openbox.log; the pids are
# left in XVFB_PID and WM_PID, which the caller may print.

XVFB_PID=""
WM_PID=""

# Its own name, so as not to depend on (or replace) the caller's helpers.
display_alive_() {
    [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) [ZX] ' "/proc/$1/stat" 2>/dev/null
}

# Whether the server holding display number $1 is ours: Xvfb writes its pid
# into the lock of the number it takes.
display_ours_() {
    local holder
    { read -r holder <"/tmp/.X$1-lock"; } 2>/dev/null && [ "$holder" = "$XVFB_PID" ]
}

# display_start_x WORKDIR WIDTH HEIGHT [FIRST [LAST]]: Xvfb on the first free
# display from :FIRST (97) to :LAST (FIRST + 29) that answers; exports
# DISPLAY and unsets WAYLAND_DISPLAY. Fails when none would start.
display_start_x() {
    local work=$1 width=$2 height=$3 first=${4:-97} last=${5:-} n i
    [ -n "$last" ] || last=$((first + 29))
    XVFB_PID=""
    for n in $(seq "$first" "$last"); do
        # A lock or a socket means another server has (or had) the number.
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
            >"$work/xvfb.log" 2>&1 &
        XVFB_PID=$!
        # Out of the job table: bash says nothing when it is ended later.
        disown "$XVFB_PID" 2>/dev/null
        # Another script may have picked the same free number a moment
        # earlier: its server then answers on the number while ours, losing
        # the lock, is still on its way out. Only our own lock counts, or
        # both scripts would share one server and the first to end would
        # take the other's programs down with it.
        for ((i = 0; i < 100; i++)); do
            display_ours_ "$n" && DISPLAY=":$n" xprop -root >/dev/null 2>&1 && break
            display_alive_ "$XVFB_PID" || break
            sleep 0.1
        done
        if display_alive_ "$XVFB_PID" && display_ours_ "$n" && DISPLAY=":$n" xprop -root >/dev/null 2>&1; then
            export DISPLAY=":$n"
            unset WAYLAND_DISPLAY
            return 0
        fi
        # Lost a race for the number, or too slow: on to the next one.
        kill "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    done
    return 1
}

# display_start_wm WORKDIR: openbox on DISPLAY, waited for (5 s at most)
# until it has announced itself on the root window. A window manager slow to
# come is no failure of the caller's: the status only says whether it came.
display_start_wm() {
    local work=$1 i
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    WM_PID=$!
    disown "$WM_PID" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}

# display_start WORKDIR WIDTH HEIGHT [FIRST [LAST]]: both of the above; fails
# only when no X server would start.
display_start() {
    display_start_x "$@" || return 1
    display_start_wm "$1"
    return 0
}

# display_stop: ends the window manager and the X server. Xvfb removes its
# lock and socket only when ended gently (SIGTERM), so each gets 3 s before
# SIGKILL; a lock left behind would keep the number taken from then on.
display_stop() {
    local p i
    for p in $WM_PID $XVFB_PID; do
        kill -TERM "$p" 2>/dev/null
    done
    for p in $WM_PID $XVFB_PID; do
        for ((i = 0; i < 30; i++)); do
            display_alive_ "$p" || break
            sleep 0.1
        done
        display_alive_ "$p" && kill -KILL "$p" 2>/dev/null
    done
    WM_PID=""
    XVFB_PID=""
}
