# A private display for the scripts that drive the program on a real screen
# (the e2e and fault suites, the benchmark): Xvfb on a free display number,
# then a window manager, openbox unless a desktop is named. Sourced, not run:
#
#   . tests/lib/display.sh
#   display_start WORKDIR WIDTH HEIGHT [FIRST [LAST]] || { echo "could not start Xvfb"; exit 1; }
#   ...
#   display_stop            # in the script's cleanup trap
#
# display_start is display_start_x followed by display_start_wm, for a
# script that must do something in between (a keyboard map, say).
#
# The desktops people run are there too, for the scenarios of window
# management and keys: display_start_wm WORKDIR kde (kwin_x11) or xfce
# (xfwm4, its compositor off) on the Xvfb display, and display_start_gnome
# WORKDIR WIDTH HEIGHT, GNOME's compositor (mutter) as a headless Wayland
# session with its own X display through Xwayland, in place of Xvfb. Each
# desktop runs in a session of processes of its own, with a private session
# bus and private settings folders under WORKDIR, and display_stop ends all
# of it.
#
# The logs go to WORKDIR/xvfb.log and WORKDIR/<desktop>.log (openbox.log);
# the pids are left in XVFB_PID and WM_PID, which the caller may print.

XVFB_PID=""
WM_PID=""
DESKTOP_SESSION_PID="" # the leader of a desktop's own session of processes
GNOME_WM_PID=""        # mutter, which must end first to take its X display down cleanly

# The desktops display_start_desktop knows, and the programs each needs.
DESKTOPS="openbox gnome kde xfce"
desktop_tools() {
    case $1 in
    openbox) echo "Xvfb openbox" ;;
    gnome) echo "mutter Xwayland dbus-run-session setsid" ;;
    kde) echo "Xvfb kwin_x11 dbus-run-session dbus-send setsid" ;;
    xfce) echo "Xvfb xfwm4 dbus-run-session setsid" ;;
    *) return 1 ;;
    esac
}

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

# display_wm_name: the name of the window manager that has announced
# itself on the root window (its check window answers to _NET_WM_NAME);
# nothing while there is none. A window left named by an earlier manager no
# longer answers.
display_wm_name() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *//p')
    [ -n "$check" ] || return 1
    xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= *"\(.*\)"$/\1/p' | grep .
}

# display_wait_wm SECONDS PID: true once a window manager has announced
# itself; false when PID ends first or the time is up.
display_wait_wm() {
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        display_wm_name >/dev/null && return 0
        display_alive_ "$2" || return 1
        sleep 0.1
    done
    display_wm_name >/dev/null
}

# display_session_ WORKDIR NAME COMMAND...: a desktop's program in a session
# of processes of its own (what its bus starts on demand, such as a settings
# daemon or the global keys service, stays in it), with a private session
# bus and private settings folders; its output in WORKDIR/NAME.log. The
# session leader's pid in DESKTOP_SESSION_PID.
display_session_() {
    local work=$1 name=$2 home="$1/desktop"
    shift 2
    mkdir -p "$home/config" "$home/cache" "$home/data"
    # Without job control the child is no group leader, so setsid makes it
    # the leader of the new session itself: $! is that leader.
    (cd "$work" && exec setsid env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" GSETTINGS_BACKEND=memory \
        dbus-run-session -- "$@" >"$work/$name.log" 2>&1) &
    DESKTOP_SESSION_PID=$!
    disown "$DESKTOP_SESSION_PID" 2>/dev/null
}

# display_start_wm WORKDIR [DESKTOP]: the window manager on DISPLAY, openbox
# unless kde or xfce is named, waited for until it has announced itself on
# the root window (openbox 5 s; KWin, slower to come, 30 s). A window
# manager slow to come is no failure of the caller's: the status only says
# whether it came.
display_start_wm() {
    local work=$1 desktop=${2:-openbox}
    case $desktop in
    openbox)
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        WM_PID=$!
        disown "$WM_PID" 2>/dev/null
        display_wait_wm 5 "$WM_PID"
        ;;
    kde)
        # No compositing: the same windows and frames, without drawing
        # every frame through software OpenGL on a machine with no GPU.
        # KWin's window overview, which comes with compositing only, keeps
        # Ctrl+F7, Ctrl+F9 and Ctrl+F10 on a real desktop: the same keys,
        # under the same names, go to the desktop's global keys service
        # before KWin starts, so that they are taken here as there.
        display_session_ "$work" kde sh -c '
            for key in "ExposeClass|Toggle Present Windows (Window class)|$((0x04000000 | 0x01000036))" \
                "Expose|Toggle Present Windows (Current desktop)|$((0x04000000 | 0x01000038))" \
                "ExposeAll|Toggle Present Windows (All desktops)|$((0x04000000 | 0x01000039))"; do
                name=${key%%|*} rest=${key#*|}
                action="array:string:kwin,$name,KWin,${rest%|*}"
                dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
                    org.kde.KGlobalAccel.doRegister "$action" >/dev/null &&
                    dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
                        org.kde.KGlobalAccel.setShortcut "$action" "array:int32:${rest##*|}" uint32:2 >/dev/null ||
                    echo "the overview key $name could not be registered" >&2
            done
            KWIN_COMPOSE=N exec kwin_x11'
        WM_PID=$DESKTOP_SESSION_PID
        display_wait_wm 30 "$WM_PID"
        ;;
    xfce)
        display_session_ "$work" xfce xfwm4 --compositor=off
        WM_PID=$DESKTOP_SESSION_PID
        display_wait_wm 10 "$WM_PID"
        ;;
    *)
        echo "display_start_wm: no desktop \"$desktop\"" >&2
        return 1
        ;;
    esac
}

# display_start_gnome WORKDIR WIDTH HEIGHT: mutter as a headless Wayland
# session of that size, which starts Xwayland on an X display of its own
# choosing (the first free number); exports its DISPLAY, XAUTHORITY and
# WAYLAND_DISPLAY once it runs programs, and waits (30 s at most) for it
# to manage the X display. Fails, with the reason in WORKDIR/gnome.log,
# when it does not come.
display_start_gnome() {
    local work=$1 width=$2 height=$3 envfile="$1/gnome.env" i line
    # Xwayland's sockets: mutter takes the folder as it finds it and refuses
    # one that not everybody may write in, as the X servers make it.
    if [ ! -d /tmp/.X11-unix ]; then
        (umask 0 && mkdir -p -m 1777 /tmp/.X11-unix)
    fi
    rm -f "$envfile"
    # Mutter runs the program given after "--" once its displays are up,
    # with their names in its environment: that program writes them down
    # and waits to be ended with the session.
    display_session_ "$work" gnome env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY \
        mutter --headless --wayland --virtual-monitor "${width}x${height}" \
        --wayland-display="pinvelo-wayland-$$" -- \
        sh -c 'env >"$0.tmp" && mv "$0.tmp" "$0" && exec sleep 86400' "$envfile"
    WM_PID=$DESKTOP_SESSION_PID
    for ((i = 0; i < 300; i++)); do
        [ -s "$envfile" ] && break
        display_alive_ "$WM_PID" || break
        sleep 0.1
    done
    [ -s "$envfile" ] || return 1
    GNOME_WM_PID=$(ps -o pid=,comm= -g "$DESKTOP_SESSION_PID" 2>/dev/null | awk '$2 == "mutter" {print $1; exit}')
    while IFS= read -r line; do
        case $line in
        DISPLAY=* | XAUTHORITY=* | WAYLAND_DISPLAY=*) export "${line?}" ;;
        esac
    done <"$envfile"
    [ -n "${DISPLAY:-}" ] || return 1
    display_wait_wm 30 "$WM_PID"
}

# display_start_desktop DESKTOP WORKDIR WIDTH HEIGHT [FIRST [LAST]]: a
# display and its window manager for one of DESKTOPS. Fails when the display
# or the window manager would not start; the logs say why.
display_start_desktop() {
    local desktop=$1
    shift
    if [ "$desktop" = gnome ]; then
        display_start_gnome "$1" "$2" "$3"
        return
    fi
    display_start_x "$@" || return 1
    display_start_wm "$1" "$desktop"
}

# display_start WORKDIR WIDTH HEIGHT [FIRST [LAST]]: both of the above; fails
# only when no X server would start.
display_start() {
    display_start_x "$@" || return 1
    display_start_wm "$1"
    return 0
}

# display_stop: ends the window manager, its desktop's session and the X
# server. Xvfb removes its lock and socket only when ended gently (SIGTERM),
# and so does mutter for its X display, so each gets 3 s before SIGKILL; a
# lock left behind would keep the number taken from then on. Mutter goes
# first: were Xwayland to end before it, it would leave its locks.
display_stop() {
    local p i
    if [ -n "$GNOME_WM_PID" ]; then
        kill -TERM "$GNOME_WM_PID" 2>/dev/null
        for ((i = 0; i < 30; i++)); do
            display_alive_ "$GNOME_WM_PID" || break
            sleep 0.1
        done
    fi
    if [ -n "$DESKTOP_SESSION_PID" ]; then
        # The whole session: its bus and what the bus started.
        kill -TERM -- "-$DESKTOP_SESSION_PID" 2>/dev/null
    fi
    for p in $WM_PID $XVFB_PID; do
        kill -TERM "$p" 2>/dev/null
    done
    for p in $GNOME_WM_PID $WM_PID $XVFB_PID; do
        for ((i = 0; i < 30; i++)); do
            display_alive_ "$p" || break
            sleep 0.1
        done
        display_alive_ "$p" && kill -KILL "$p" 2>/dev/null
    done
    [ -n "$DESKTOP_SESSION_PID" ] && kill -KILL -- "-$DESKTOP_SESSION_PID" 2>/dev/null
    # A mutter that had to be killed left the locks of its X display: they
    # name its pid, so they are ours to take away.
    if [ -n "$GNOME_WM_PID" ]; then
        for p in /tmp/.X*-lock; do
            [ -f "$p" ] && [ "$(tr -d ' ' <"$p")" = "$GNOME_WM_PID" ] || continue
            i=${p#/tmp/.X}
            rm -f "$p" "/tmp/.X11-unix/X${i%-lock}"
        done
    fi
    WM_PID=""
    XVFB_PID=""
    GNOME_WM_PID=""
    DESKTOP_SESSION_PID=""
}
