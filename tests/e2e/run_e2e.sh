#!/usr/bin/env bash
# End-to-end checks of the built program on a real X server: Xvfb, the openbox
# window manager, keys and clicks from xdotool, windows measured with xwininfo
# and xprop, files compared byte for byte.
#
# Usage: tests/e2e/run_e2e.sh [--desktop NAME] /path/to/pinvelo [scenario...]
# Each scenario runs a fresh copy of the executable in a temporary folder of
# its own, since the program keeps its notes beside itself.
# --desktop gnome|kde|xfce runs the scenarios of window management and keys
# (DESKTOP_SCENARIOS) on that desktop instead of openbox: GNOME's mutter as a
# headless Wayland session (the program on its Xwayland), kwin_x11 or xfwm4
# on Xvfb. A desktop that is not installed is skipped (77); one that is
# installed and does not start fails the run.
# E2E_SHOTS_DIR=dir  also saves note-window.png and about-window.png there,
#                    and the windows of the pictures scenarios at 1x and 2x.
# E2E_KEEP=1         keeps the temporary folders (printed at the end).
# E2E_SCENARIO_LIMIT=seconds  the bound on one scenario (30).
set -u

# The desktop, for the scenarios too, which run in shells of their own.
if [ "${1:-}" = "--desktop" ]; then
    export E2E_DESKTOP=${2:-}
    shift 2
fi
E2E_DESKTOP=${E2E_DESKTOP:-openbox}

# The helpers shared with the other display scripts (results, the program,
# its windows, keys), with the private X server and the pid list.
. "$(dirname "${BASH_SOURCE[0]}")/../lib/harness.sh" || exit 1

SCENARIO_LIMIT=${E2E_SCENARIO_LIMIT:-30}   # seconds for one scenario, start to end
SCREEN_W=1280
SCREEN_H=1024
# The two scenarios that press every key of a table take longer.
limit_of() {
    case $1 in
    taken_keys | more_second_keys) echo $((SCENARIO_LIMIT * 3)) ;;
    *) echo "$SCENARIO_LIMIT" ;;
    esac
}
TWIPS=15              # twips to a pixel at 96 dpi

# ---------------------------------------------------------------- helpers

note() { echo "    $*"; }

near() { # a b tolerance
    local d=$(($1 - $2))
    [ "${d#-}" -le "$3" ]
}

# Client area: absolute x y, width, height (xwininfo).
client_geom() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
        END {print x, y, w, h}'
}

# Outer frame: the client area grown by the frame extents openbox publishes.
frame_geom() {
    local x y w h l r t b
    read -r x y w h <<<"$(client_geom "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.*= *//p' | tr -d ',')"
    if [ -z "${b:-}" ]; then l=0 r=0 t=0 b=0; fi
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# The screen as it is now, cropped to x y w h, into a PNG file.
grab() {
    local out=$1 x=$2 y=$3 w=$4 h=$5
    timeout 10 import -silent -window root "$SCENARIO_DIR/root.png" 2>/dev/null &&
        convert "$SCENARIO_DIR/root.png" -crop "${w}x${h}+${x}+${y}" +repage "$out" 2>/dev/null
}

# First row (from the top of the client area) of the yellow text area, read
# down one column of a picture of the window: the menu bar and the toolbar
# lie above it. The window's own picture, not the screen's: the root window
# of a rootless Xwayland (GNOME) shows nothing.
first_yellow_row() {
    local id=$1 col=$2 h
    h=$(client_geom "$id" | cut -d' ' -f4)
    timeout 10 import -silent -window "$id" "$SCENARIO_DIR/client.png" 2>/dev/null || return 1
    convert "$SCENARIO_DIR/client.png" -crop "1x${h}+${col}+0" +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' '/#FFFF00/ {print $2; exit}'
}

# The menu titles as drawn on screen, one "left-right" line each (pixels from
# the client area's left): the columns of the menu bar's strip that hold dark
# pixels, in runs split by gaps of 8 pixels or more. The gap between two
# titles is wider than that; the space inside "A propos" is narrower.
menu_title_runs() {
    local id=$1 x y w h top
    read -r x y w h <<<"$(client_geom "$id")"
    top=$(first_yellow_row "$id" 200) || return 1
    [ -n "$top" ] || return 1
    # The menu bar is what lies above the toolbar (405 twips high); its
    # border rows are left out.
    top=$((top - 405 / TWIPS))
    [ "$top" -gt 6 ] || return 1
    convert "$SCENARIO_DIR/client.png" -crop "${w}x$((top - 4))+0+2" +repage -colorspace Gray \
        -threshold 45% -scale "${w}x1!" -depth 8 txt:- 2>/dev/null |
        awk -F'[,:( ]+' 'BEGIN {start = -1}
            NR > 1 && $4 < 250 {
                if (start >= 0 && $1 - last > 7) { print start "-" last; start = -1 }
                if (start < 0) start = $1
                last = $1
            }
            END {if (start >= 0) print start "-" last}'
}

# Bottom-to-top stacking position of a client in the window manager's list.
stack_pos() {
    local want=$(($1)) i=0 w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr ',' ' '); do
        if [ $((w)) -eq "$want" ]; then echo "$i"; return 0; fi
        i=$((i + 1))
    done
    echo -1
}

# Whether a window is minimized: its WM_STATE is Iconic. Being unmapped says
# nothing on every desktop: GNOME's keeps a minimized window mapped, hidden.
iconic() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}

# Whether a window is shown: mapped and not minimized.
shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && ! iconic "$1"
}

has_state() { # window atom: the atom is in the window's _NET_WM_STATE
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "$2"
}

lacks_state() { ! has_state "$@"; }

active_window() { timeout 5 xdotool getactivewindow 2>/dev/null; }

# three_notes_apart DIR: notes 1 to 3 ("note N"), stored at places of their
# own that do not overlap.
three_notes_apart() {
    local i
    : >"$1/pinvelo.INI"
    for i in 1 2 3; do
        printf 'note %d\r\n' "$i" >"$1/PINVL$i.TXT"
        printf '[fiche%d]\r\nFiche_top=%d\r\nFiche_Left=%d\r\nFiche_width=6000\r\nFiche_Height=3600\r\n' \
            "$i" $((1500 + 1500 * i)) $((1500 + 2400 * i)) >>"$1/pinvelo.INI"
    done
}

# other_app [GEOMETRY]: another application's window, active, as when the
# user works elsewhere; sets OTHER and OPID. xmessage does not publish its
# pid: it is found by its resource name.
other_app() {
    local i
    OTHER=""
    (exec xmessage -geometry "${1:-500x300+600+500}" -name e2e-other -title "Autre application" \
        "une autre application" >>"$SCENARIO_DIR/other.log" 2>&1) &
    OPID=$!
    remember_pid "$OPID"
    for ((i = 0; i < 50; i++)); do
        OTHER=$(timeout 5 xdotool search --onlyvisible --classname e2e-other 2>/dev/null | head -n1)
        [ -n "$OTHER" ] && break
        sleep 0.2
    done
    [ -n "$OTHER" ] || { fail "the other application's window did not appear"; return 1; }
    activate "$OTHER"
}

# ---------------------------------------------------------------- scenarios

# An empty folder: exactly one window, "pinvelo 1", centred on the screen.
scenario_first_start() {
    local dir id n x y w h ex ey
    dir=$(new_app_dir)
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo' 10); then
        fail "no window appeared (program.log: $(tail -c 300 "$SCENARIO_DIR/program.log"))"
        return
    fi
    sleep 1
    n=$(windows_of "$PID" '.*' | wc -l)
    check "exactly one window is shown (found $n)" [ "$n" -eq 1 ]
    check "its caption is \"pinvelo 1\" (got \"$(caption "$id")\")" [ "$(caption "$id")" = "pinvelo 1" ]
    read -r x y w h <<<"$(frame_geom "$id")"
    ex=$(((SCREEN_W - w) / 2))
    ey=$(((SCREEN_H - h) / 2))
    check "the frame ${w}x${h} at $x,$y is centred (expected $ex,$ey)" \
        eval 'near "$x" "$ex" 3 && near "$y" "$ey" 3'
    check "the frame has the designed size 6195 x 3300 twips (413x220, got ${w}x${h})" \
        eval 'near "$w" 413 3 && near "$h" 220 3'
    # No help file beside the program: F1 opens nothing.
    activate "$id"
    keys F1
    sleep 1
    n=$(windows_of "$PID" '.*' | wc -l)
    check "without a help file, F1 opens no window ($n shown)" [ "$n" -eq 1 ]
    stop_prog "$PID"
}

# Typing, then Ctrl+F4 (quit): the note file holds the text and CR LF, the
# settings file its thirteen keys, and the program has ended. The window is
# first moved and resized, so that the stored geometry is not the default.
# The folder it leaves is the one the restore scenario starts from.
SAVED_TEXT='Bonjour, fiche e2e n°1 : café à 9h'
# The same text in Windows-1252, as the note file holds it.
SAVED_BYTES='Bonjour, fiche e2e n\260\061 : caf\351 \340 9h\r\n'

scenario_save_on_quit() {
    local dir id x y w h v missing
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    timeout 5 xdotool windowmove --sync "$id" 120 90 >/dev/null 2>&1
    timeout 5 xdotool windowsize --sync "$id" 520 330 >/dev/null 2>&1
    sleep 0.5
    activate "$id"
    timeout 10 xdotool type --delay 40 "$SAVED_TEXT"
    sleep 0.5
    read -r x y w h <<<"$(frame_geom "$id")"
    echo "$x $y $w $h" >"$SCENARIO_DIR/frame"
    keys ctrl+F4
    check "Ctrl+F4 ends the program" wait_gone "$PID" 10
    if [ -f "$dir/PINVL1.TXT" ]; then
        printf "$SAVED_BYTES" >"$SCENARIO_DIR/expected.txt"
        check "PINVL1.TXT holds exactly the typed text and CR LF, in Windows-1252 ($(bytes_of "$dir/PINVL1.TXT"))" \
            cmp -s "$SCENARIO_DIR/expected.txt" "$dir/PINVL1.TXT"
    else
        fail "PINVL1.TXT was not written (folder: $(ls -A "$dir" | tr '\n' ' '))"
    fi
    if [ ! -f "$dir/pinvelo.INI" ]; then
        fail "pinvelo.INI was not written"
        return
    fi
    missing=$(missing_keys "$dir/pinvelo.INI")
    check "pinvelo.INI has [fiche1] with its thirteen keys (missing:${missing:- none})" [ -z "$missing" ]
    check "the three display modes are stored as shown (-1)" eval '
        [ "$(ini_value "$dir/pinvelo.INI" fiche1 PicBar_Visible)" = -1 ] &&
        [ "$(ini_value "$dir/pinvelo.INI" fiche1 Aide_Statut)" = -1 ] &&
        [ "$(ini_value "$dir/pinvelo.INI" fiche1 Menus_Visibles)" = -1 ]'
    check "the colours are stored as yellow and the window-text colour" eval '
        [ "$(ini_value "$dir/pinvelo.INI" fiche1 texte_Col_fond)" = 65535 ] &&
        [ "$(ini_value "$dir/pinvelo.INI" fiche1 texte_Col_car)" = -2147483640 ]'
    v="$(ini_value "$dir/pinvelo.INI" fiche1 Fiche_Left) $(ini_value "$dir/pinvelo.INI" fiche1 Fiche_top)"
    v="$v $(ini_value "$dir/pinvelo.INI" fiche1 Fiche_width) $(ini_value "$dir/pinvelo.INI" fiche1 Fiche_Height)"
    local sl st sw sh
    read -r sl st sw sh <<<"$v"
    check "the stored geometry ($v twips) is the frame's at close ($x $y $w $h px)" eval '
        near $((sl / TWIPS)) "$x" 2 && near $((st / TWIPS)) "$y" 2 &&
        near $((sw / TWIPS)) "$w" 2 && near $((sh / TWIPS)) "$h" 2'
    check "no lock is left behind" [ ! -e "$dir/.pinvelo.lock" ]
}

# The next start in the folder left by the save: the note reopens with its
# caption, text, place and size.
scenario_restore() {
    local from="$WORK/save_on_quit/app" dir id x y w h sl st sw sh
    if [ ! -f "$from/PINVL1.TXT" ] || [ ! -f "$from/pinvelo.INI" ]; then
        fail "the save scenario left no note to restore"
        return
    fi
    dir=$(new_app_dir)
    cp "$from/PINVL1.TXT" "$from/pinvelo.INI" "$dir/"
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo' 10); then
        fail "no window appeared"
        return
    fi
    sleep 1
    check "one window, captioned \"pinvelo 1 - PINVL1.TXT\" (got \"$(caption "$id")\", $(windows_of "$PID" '.*' | wc -l) window(s))" \
        eval '[ "$(caption "$id")" = "pinvelo 1 - PINVL1.TXT" ] && [ "$(windows_of "$PID" ".*" | wc -l)" -eq 1 ]'
    sl=$(ini_value "$dir/pinvelo.INI" fiche1 Fiche_Left)
    st=$(ini_value "$dir/pinvelo.INI" fiche1 Fiche_top)
    sw=$(ini_value "$dir/pinvelo.INI" fiche1 Fiche_width)
    sh=$(ini_value "$dir/pinvelo.INI" fiche1 Fiche_Height)
    read -r x y w h <<<"$(frame_geom "$id")"
    check "the frame $x,$y ${w}x${h} is the stored one ($((sl / TWIPS)),$((st / TWIPS)) $((sw / TWIPS))x$((sh / TWIPS)))" eval '
        near "$x" $((sl / TWIPS)) 2 && near "$y" $((st / TWIPS)) 2 &&
        near "$w" $((sw / TWIPS)) 2 && near "$h" $((sh / TWIPS)) 2'
    # The text shown is the file's: add to its end and quit; the file must
    # then hold the old text followed by the addition.
    activate "$id"
    keys ctrl+End
    timeout 10 xdotool type --delay 40 " + suite"
    sleep 0.3
    keys ctrl+F4
    check "Ctrl+F4 ends the program" wait_gone "$PID" 10
    printf "${SAVED_BYTES%\\r\\n} + suite\r\n" >"$SCENARIO_DIR/expected.txt"
    check "the window showed the saved text: text typed at its end lands after it ($(bytes_of "$dir/PINVL1.TXT"))" \
        cmp -s "$SCENARIO_DIR/expected.txt" "$dir/PINVL1.TXT"
    cmp -s "$SCENARIO_DIR/expected.txt" "$dir/PINVL1.TXT" ||
        { echo "    the folder after the quit:"; ls -la "$dir" | sed 's/^/      /'; }
}

# Several notes at start: each reopens at its own stored size (the later
# ones before the window manager has told their frame), and the first note
# ends with the keyboard: what is typed straight away lands in it.
scenario_restore_many() {
    local dir i id x y w h ids active want
    dir=$(new_app_dir)
    : >"$dir/pinvelo.INI"
    for i in 1 2 3; do
        printf 'note %d\r\n' "$i" >"$dir/PINVL$i.TXT"
        # 5400 + 600 i by 3000 + 300 i twips, from 30 + 60 i px across.
        printf '[fiche%d]\r\nFiche_top=%d\r\nFiche_Left=%d\r\nFiche_width=%d\r\nFiche_Height=%d\r\n' \
            "$i" $((1500 + 900 * i)) $((450 + 900 * i)) $((5400 + 600 * i)) $((3000 + 300 * i)) >>"$dir/pinvelo.INI"
    done
    start_prog "$dir"
    for ((i = 0; i < 50; i++)); do
        ids=$(windows_of "$PID" '^pinvelo [0-9]+ - ')
        [ "$(echo "$ids" | grep -c .)" -ge 3 ] && break
        sleep 0.2
    done
    check "three windows are shown ($(echo "$ids" | grep -c .))" [ "$(echo "$ids" | grep -c .)" -eq 3 ]
    sleep 1
    for i in 1 2 3; do
        id=$(windows_of "$PID" "^pinvelo [0-9]+ - PINVL$i.TXT\$" | head -n1)
        read -r x y w h <<<"$(frame_geom "$id")"
        want="$(((5400 + 600 * i) / TWIPS))x$(((3000 + 300 * i) / TWIPS))"
        check "PINVL$i.TXT reopens at its stored size $want (frame ${w}x${h})" eval '
            near "$w" $(((5400 + 600 * i) / TWIPS)) 2 && near "$h" $(((3000 + 300 * i) / TWIPS)) 2'
    done
    active=$(timeout 5 xdotool getactivewindow 2>/dev/null)
    check "the first note has the keyboard (active: \"$(caption "$active")\")" \
        [ "$(caption "$active")" = "pinvelo 1 - PINVL1.TXT" ]
    # No activation here: the keys go where the start-up left the focus.
    timeout 10 xdotool type --delay 40 "vu"
    sleep 0.3
    keys ctrl+F4
    check "Ctrl+F4 ends the program" wait_gone "$PID" 10
    check "what was typed at once is in the first note ($(bytes_of "$dir/PINVL1.TXT"))" \
        grep -q vu "$dir/PINVL1.TXT"
}

# Escape hides the menu bar, Shift+F6 still makes a new note, F11 shows the
# menu bar again. Measured on screen: the top of the yellow text area rises
# by the menu bar's height and comes back.
scenario_menu_bar() {
    local dir id id2 col top0 top1 top2
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    activate "$id"
    col=200
    top0=$(first_yellow_row "$id" "$col")
    keys Escape
    top1=$(first_yellow_row "$id" "$col")
    check "Escape hides the menu bar: the text area moves up (top $top0 -> $top1 px)" \
        eval '[ -n "$top0" ] && [ -n "$top1" ] && [ "$top1" -lt $((top0 - 10)) ] && [ "$top1" -ge 20 ]'
    keys shift+F6
    if id2=$(wait_window "$PID" '^pinvelo 2$' 5); then
        pass "with the menu bar hidden, Shift+F6 opens \"$(caption "$id2")\""
    else
        fail "with the menu bar hidden, Shift+F6 opened no \"pinvelo 2\""
    fi
    activate "$id"
    keys F11
    top2=$(first_yellow_row "$id" "$col")
    check "F11 shows the menu bar again (top $top1 -> $top2 px, first $top0)" [ "${top2:-x}" = "$top0" ]
    stop_prog "$PID"
}

# At the note's designed width every menu title is on the bar: seven titles,
# each wider than the overflow button's sign, all inside the client area.
# Narrowed below the design, the window may hide some behind that button,
# which shows that the measure sees them go.
scenario_menus_fit() {
    local dir id x y w h runs n last narrow_runs
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    # Away from the bar, so that no title is highlighted.
    timeout 5 xdotool mousemove 5 5 >/dev/null
    sleep 0.5
    read -r x y w h <<<"$(frame_geom "$id")"
    check "the frame has the designed width 413 (got $w)" near "$w" 413 3
    runs=$(menu_title_runs "$id")
    n=$(echo "$runs" | grep -c .)
    last=$(echo "$runs" | tail -n1)
    read -r x y w h <<<"$(client_geom "$id")"
    check "seven menu titles are drawn on the bar (found $n: $(echo $runs))" [ "$n" -eq 7 ]
    check "each title is wider than the overflow button's sign ($(echo $runs))" \
        eval '! echo "$runs" | awk -F- "\$2 - \$1 < 15 {bad = 1} END {exit !bad}"'
    check "the last title ends inside the bar (${last#*-} < $w)" [ "${last#*-}" -lt $((w - 1)) ]
    timeout 5 xdotool windowsize --sync "$id" 260 "$h" >/dev/null 2>&1
    sleep 0.5
    narrow_runs=$(menu_title_runs "$id")
    check "control: narrowed to 260 px, fewer titles fit ($(echo $narrow_runs))" \
        eval '[ "$(echo "$narrow_runs" | awk -F- "\$2 - \$1 >= 15" | grep -c .)" -lt 7 ]'
    stop_prog "$PID"
}

# A second copy started while the first runs: the refusal box, then its end
# after OK; the first copy goes on. The temporary file of a save killed
# earlier stays while a copy runs (the refused one touches nothing), and the
# next copy that starts alone removes it.
LEFTOVER=.PINVL1.TXT.0a1b2c3d.tmp
NOT_LEFTOVER=.PINVL1.TXT.tmp
scenario_second_copy() {
    local dir id first box title n
    dir=$(new_app_dir)
    start_prog "$dir"
    first=$PID
    if ! id=$(wait_window "$first" '^pinvelo 1$' 10); then
        fail "no window \"pinvelo 1\" appeared"
        return
    fi
    printf 'half a save' >"$dir/$LEFTOVER"
    printf 'not a temporary of ours' >"$dir/$NOT_LEFTOVER"
    start_prog "$dir"
    if ! box=$(wait_window "$PID" "application est en cours" 10); then
        fail "the second copy showed no refusal box (alive: $(alive "$PID" && echo yes || echo no))"
        return
    fi
    title=$(caption "$box")
    check "the refusal box is titled \"L'application est en cours d'utilisation\" (got \"$title\")" \
        [ "$title" = "L'application est en cours d'utilisation" ]
    n=$(windows_of "$PID" '.*' | wc -l)
    check "the second copy shows nothing but the box ($n window(s))" [ "$n" -eq 1 ]
    activate "$box"
    keys Return
    check "the second copy ends after OK" wait_gone "$PID" 5
    check "the first copy goes on, its window still shown" \
        eval 'alive "$first" && [ -n "$(windows_of "$first" "^pinvelo 1$")" ]'
    check "nothing was written in the folder ($(ls -A "$dir" | tr '\n' ' '))" \
        eval '[ -z "$(ls -A "$dir" | grep -iv -x -F -e pinvelo -e .pinvelo.lock -e "$LEFTOVER" -e "$NOT_LEFTOVER")" ]'
    check "the refused copy left the temporary file $LEFTOVER alone" [ -e "$dir/$LEFTOVER" ]
    stop_prog "$first"
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo 1$' 10); then
        fail "the copy started alone showed no window \"pinvelo 1\""
        return
    fi
    check "the copy started alone removed $LEFTOVER ($(ls -A "$dir" | tr '\n' ' '))" [ ! -e "$dir/$LEFTOVER" ]
    check "and kept $NOT_LEFTOVER, which is not of that form" [ -e "$dir/$NOT_LEFTOVER" ]
    stop_prog "$PID"
}

# "/D" in an empty folder: no window, the program ends, nothing is written.
scenario_switch_d() {
    local dir i seen=0 left
    dir=$(new_app_dir)
    start_prog "$dir" /D
    for ((i = 0; i < 50; i++)); do
        alive "$PID" || break
        [ -n "$(windows_of "$PID" '.*')" ] && seen=1
        sleep 0.1
    done
    check "the program ends by itself" wait_gone "$PID" 5
    check "no window was shown" [ "$seen" -eq 0 ]
    left=$(ls -A "$dir" | tr '\n' ' ')
    check "the folder holds only the executable ($left)" [ "$(ls -A "$dir")" = pinvelo ]
}

# Shift+F5 keeps the note above another application's window, and again
# Shift+F5 returns it among the normal windows.
scenario_always_visible() {
    local dir id other opid state
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    other_app 600x400+340+300 || { stop_prog "$PID"; return; }
    other=$OTHER opid=$OPID
    check "control: without the setting, the other window goes above the note (stack note $(stack_pos "$id"), other $(stack_pos "$other"))" \
        eval '[ "$(stack_pos "$other")" -gt "$(stack_pos "$id")" ]'
    activate "$id"
    keys shift+F5
    wait_until 5 has_state "$id" _NET_WM_STATE_ABOVE
    activate "$other"
    state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)
    check "after Shift+F5 the note has _NET_WM_STATE_ABOVE ($state)" \
        eval '[[ "$state" == *_NET_WM_STATE_ABOVE* ]]'
    check "with the other window active, the note stays above it (stack note $(stack_pos "$id"), other $(stack_pos "$other"))" \
        eval '[ "$(stack_pos "$id")" -gt "$(stack_pos "$other")" ]'
    activate "$id"
    keys shift+F5
    wait_until 5 lacks_state "$id" _NET_WM_STATE_ABOVE
    activate "$other"
    state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)
    check "Shift+F5 again: no longer above, the other window goes over it ($state; stack note $(stack_pos "$id"), other $(stack_pos "$other"))" \
        eval '[[ "$state" != *_NET_WM_STATE_ABOVE* ]] && [ "$(stack_pos "$other")" -gt "$(stack_pos "$id")" ]'
    stop_prog "$opid"
    stop_prog "$PID"
}

# Shift+F5 ten times: the note is kept on top and let go by the window
# manager's state of the very same window, which never moves nor changes
# size (to the pixel), nor is made again (the same window id), and which
# stays the active window.
scenario_always_visible_in_place() {
    local dir id i want state geom frame active now nowframe ids bad=""
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    activate "$id"
    geom=$(client_geom "$id")
    frame=$(frame_geom "$id")
    for i in 1 2 3 4 5 6 7 8 9 10; do
        keys shift+F5
        if ((i % 2)); then want=has_state; else want=lacks_state; fi
        wait_until 5 "$want" "$id" _NET_WM_STATE_ABOVE
        state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null | sed 's/.*= *//')
        ids=$(windows_of "$PID" '^pinvelo 1$' | tr '\n' ' ')
        now=$(client_geom "$id")
        nowframe=$(frame_geom "$id")
        active=$(active_window)
        note "Shift+F5 #$i: state [$state], window(s) [$ids], client $now, frame $nowframe, active $active"
        if ((i % 2)); then
            [[ "$state" == *_NET_WM_STATE_ABOVE* ]] || bad="$bad #$i:ABOVE-not-set"
        else
            [[ "$state" != *_NET_WM_STATE_ABOVE* ]] || bad="$bad #$i:ABOVE-not-cleared"
        fi
        [ "$ids" = "$id " ] || bad="$bad #$i:window-id"
        [ "$now" = "$geom" ] || bad="$bad #$i:client-geometry"
        [ "$nowframe" = "$frame" ] || bad="$bad #$i:frame"
        [ "${active:-0}" = "$id" ] || bad="$bad #$i:not-active"
        # A window made again is another window: the next toggles would only
        # wait on the one that is gone.
        if [ "$ids" != "$id " ]; then
            bad="$bad (stopped at #$i)"
            break
        fi
    done
    check "ten Shift+F5: _NET_WM_STATE_ABOVE set and cleared in turn on window $id, which keeps its id, its place and size ($geom, frame $frame) and the keyboard (faults:${bad:- none})" \
        [ -z "$bad" ]
    stop_prog "$PID"
}

# "Show the minimized notes" hands the keyboard back to the note it ran in,
# by its key and by its menu item alike, though the window manager activates
# each note it shows again: the text typed next lands in that note's file.
scenario_restore_minimized_focus() {
    local dir i id a b c ids active path word
    dir=$(new_app_dir)
    three_notes_apart "$dir"
    start_prog "$dir"
    for ((i = 0; i < 50; i++)); do
        ids=$(windows_of "$PID" '^pinvelo [0-9]+ - ')
        [ "$(echo "$ids" | grep -c .)" -ge 3 ] && break
        sleep 0.2
    done
    a=$(windows_of "$PID" '^pinvelo [0-9]+ - PINVL1.TXT$' | head -n1)
    b=$(windows_of "$PID" '^pinvelo [0-9]+ - PINVL2.TXT$' | head -n1)
    c=$(windows_of "$PID" '^pinvelo [0-9]+ - PINVL3.TXT$' | head -n1)
    if [ -z "$a" ] || [ -z "$b" ] || [ -z "$c" ]; then
        fail "the three notes did not all appear (windows: $(echo $ids))"
        stop_prog "$PID"
        return
    fi
    for path in key menu; do
        activate "$a"
        keys shift+F1
        if ! wait_until 5 eval 'iconic "$b" && iconic "$c"'; then
            fail "by $path: Shift+F1 did not minimize the two other notes"
            continue
        fi
        # A window manager may hand the keyboard on after a minimize (to the
        # window below) a moment after the windows are iconic: keys sent
        # before it is done would go there. Let it finish first.
        sleep 1
        activate "$a"
        if [ "$path" = key ]; then
            keys shift+F2
        else
            # The window menu "Fenêtre" by its access key, then its item
            # "Afficher les fiches mises en icône" by its own.
            keys alt+n
            keys a
        fi
        if ! wait_until 5 eval 'shown "$b" && shown "$c"'; then
            fail "by $path: the minimized notes did not come back (note 2 $(xprop -id "$b" WM_STATE | grep state), note 3 $(xprop -id "$c" WM_STATE | grep state))"
            continue
        fi
        pass "by $path: the two minimized notes are shown again"
        # The window manager has mapped them; let it finish what it does
        # with them before looking at the keyboard.
        sleep 1
        active=$(active_window)
        check "by $path: the note it ran in is the active window (active: \"$(caption "${active:-0}")\")" \
            [ "${active:-0}" = "$a" ]
        word=" par-$path"
        timeout 10 xdotool type --delay 40 "$word"
        sleep 0.5
    done
    # Ctrl+Q: KDE and Xfce keep Ctrl+F4 for themselves.
    keys ctrl+q
    check "Ctrl+Q ends the program" wait_gone "$PID" 10
    for path in key menu; do
        check "by $path: the text typed next is in the note it ran in ($(bytes_of "$dir/PINVL1.TXT"))" \
            grep -q "par-$path" "$dir/PINVL1.TXT"
    done
    check "nothing typed went into the restored notes (2: $(bytes_of "$dir/PINVL2.TXT"); 3: $(bytes_of "$dir/PINVL3.TXT"))" \
        eval '! grep -q "par-" "$dir/PINVL2.TXT" && ! grep -q "par-" "$dir/PINVL3.TXT"'
}

# Toolbar button 12, clicked with the mouse, opens the About window centred
# on the screen above the note. Also takes the pictures of the docs when
# asked to.
scenario_about() {
    local dir id about x y w h ax ay aw ah bar n state
    dir=$(new_app_dir)
    printf 'Acheter du pain\r\nAppeler le garage avant 17h\r\nRéunion jeudi 10h30, salle 2\r\n' |
        iconv -f UTF-8 -t WINDOWS-1252 >"$dir/PINVL1.TXT"
    printf '[fiche1]\r\nFiche_top=3000\r\nFiche_Left=3000\r\nFiche_width=6315\r\nFiche_Height=3990\r\n' \
        >"$dir/pinvelo.INI"
    start_prog "$dir"
    if ! id=$(wait_window "$PID" '^pinvelo 1' 10); then
        fail "no note window appeared"
        return
    fi
    activate "$id"
    sleep 0.5
    read -r x y w h <<<"$(frame_geom "$id")"
    if [ -n "${E2E_SHOTS_DIR:-}" ]; then
        grab "$E2E_SHOTS_DIR/note-window.png" "$x" "$y" "$w" "$h" &&
            note "saved $E2E_SHOTS_DIR/note-window.png"
    fi
    # The toolbar lies right under the menu bar, 405 twips high; button 12
    # spans 4900 to 5260 twips from the left.
    bar=$(first_yellow_row "$id" 200)
    if [ -z "$bar" ]; then
        fail "could not find the text area on screen"
        stop_prog "$PID"
        return
    fi
    bar=$((bar - 405 / TWIPS))
    timeout 5 xdotool mousemove --window "$id" $((5080 / TWIPS)) $((bar + 330 / TWIPS / 2 + 1)) >/dev/null
    sleep 0.3
    timeout 5 xdotool click 1
    if ! about=$(wait_window "$PID" '^A Propos$' 5); then
        fail "toolbar button 12 did not open the About window"
        stop_prog "$PID"
        return
    fi
    sleep 0.5
    pass "toolbar button 12 opens \"$(caption "$about")\""
    read -r ax ay aw ah <<<"$(frame_geom "$about")"
    check "the About window (frame ${aw}x${ah} at $ax,$ay) is centred on the screen (expected $(((SCREEN_W - aw) / 2)),$(((SCREEN_H - ah) / 2)))" eval '
        near "$ax" $(((SCREEN_W - aw) / 2)) 3 && near "$ay" $(((SCREEN_H - ah) / 2)) 3'
    state=$(xprop -id "$about" _NET_WM_STATE 2>/dev/null)
    check "the About window is kept above the other windows ($state)" \
        eval '[[ "$state" == *_NET_WM_STATE_ABOVE* ]]'
    if [ -n "${E2E_SHOTS_DIR:-}" ]; then
        grab "$E2E_SHOTS_DIR/about-window.png" "$ax" "$ay" "$aw" "$ah" &&
            note "saved $E2E_SHOTS_DIR/about-window.png"
    fi
    # A second click while it is open opens no second one.
    activate "$id"
    timeout 5 xdotool mousemove --window "$id" $((5080 / TWIPS)) $((bar + 330 / TWIPS / 2 + 1)) click 1 >/dev/null
    sleep 1
    n=$(windows_of "$PID" '^A Propos$' | wc -l)
    check "a second click opens no second About window ($n shown)" [ "$n" -eq 1 ]
    # Its Ok button has the focus: Return closes it, and the note goes on.
    activate "$about"
    keys Return
    sleep 0.5
    check "Return on its Ok button closes the About window and leaves the note open" eval '
        [ -z "$(windows_of "$PID" "^A Propos$")" ] && [ -n "$(windows_of "$PID" "^pinvelo 1")" ]'
    stop_prog "$PID"
}

# ---- the pictures at the screen's scale

# Button i's left edge in the toolbar, in pixels at 1x: a step of 375 twips,
# with room before each group of buttons.
TOOL_LEFTS=(0 25 50 82 107 132 163 188 213 245 270 295 327 352 385)
TOOLBAR_H=$((405 / TWIPS))
PICTURES="$HARNESS_ROOT/resources"

# scaled RATIO N [PLUS]: PLUS + N 1x pixels at the ratio, in whole device pixels.
scaled() { awk -v r="$1" -v n="$2" -v p="${3:-0}" 'BEGIN {printf "%d", p + n * r}'; }

# The X resources of the screen (RESOURCE_MANAGER on the root window, which
# xrdb writes and the toolkit reads its dpi from) as printf %b takes them;
# empty when there are none.
x_resources() {
    xprop -root -notype RESOURCE_MANAGER 2>/dev/null | sed -n 's/^RESOURCE_MANAGER = "\(.*\)"$/\1/p'
}

# set_x_resources TEXT: the resources (printf %b escapes); none for "".
set_x_resources() {
    if [ -z "$1" ]; then
        xprop -root -remove RESOURCE_MANAGER 2>/dev/null
    else
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf '%b' "$1")"$'\n'
    fi
}

# icon_holds WINDOW PICTURE: the window's icon as the window manager reads it
# (_NET_WM_ICON: width, height, then the ARGB pixels, for each size offered)
# holds a size of PICTURE's that is PICTURE, each channel weighed by its
# opacity within 2 of it (the toolkit keeps the pixels premultiplied and
# hands them on unpremultiplied). Prints the sizes offered and, for the best
# of PICTURE's size, how many pixels differ.
icon_holds() {
    convert "$2" -depth 8 rgba:- | od -An -v -tu1 -w4 >"$SCENARIO_DIR/icon-want.txt"
    xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*= *//' | tr ',' '\n' |
        tr -d ' ' | grep . >"$SCENARIO_DIR/icon-have.txt"
    awk -v want_w="$(identify -format %w "$2")" '
        NR == FNR { r[NR - 1] = $1; g[NR - 1] = $2; b[NR - 1] = $3; a[NR - 1] = $4; next }
        { v[n++] = $1 }
        function near(x, xa, y, ya) { d = x * xa / 255 - y * ya / 255; return d <= 2 && d >= -2 }
        END {
            best = -1
            for (i = 0; i + 1 < n; i += 2 + v[i] * v[i + 1]) {
                w = v[i]; h = v[i + 1]; sizes = sizes w "x" h " "
                if (w != want_w || h != want_w) continue
                bad = 0
                for (p = 0; p < w * h; p++) {
                    c = v[i + 2 + p]
                    ca = int(c / 16777216) % 256; cr = int(c / 65536) % 256; cg = int(c / 256) % 256; cb = c % 256
                    if (!(near(cr, ca, r[p], a[p]) && near(cg, ca, g[p], a[p]) && near(cb, ca, b[p], a[p]) &&
                          ca - a[p] <= 2 && a[p] - ca <= 2)) bad++
                }
                if (best < 0 || bad < best) best = bad
            }
            printf "sizes %s; %s", sizes, (best < 0 ? "none of its size" : best " pixels differ")
            exit !(best == 0)
        }' "$SCENARIO_DIR/icon-want.txt" "$SCENARIO_DIR/icon-have.txt"
}

# find_picture SHOT PICTURE X Y SLACK [FUZZ%]: the place of PICTURE in the
# image SHOT, every pixel the same (or within FUZZ), its corner looked for
# within SLACK pixels of X,Y; prints "x y", or fails when it is nowhere there
# and prints how many pixels differ at best.
find_picture() {
    local shot=$1 pic=$2 x=$3 y=$4 slack=$5 fuzz=${6:-0} w h x0 y0 out ae at
    read -r w h <<<"$(identify -format '%w %h' "$pic")"
    x0=$((x - slack < 0 ? 0 : x - slack))
    y0=$((y - slack < 0 ? 0 : y - slack))
    convert "$shot" -crop "$((w + x - x0 + slack))x$((h + y - y0 + slack))+$x0+$y0" +repage \
        "$SCENARIO_DIR/region.png" 2>/dev/null || return 1
    out=$(compare -metric AE -fuzz "$fuzz%" -subimage-search "$SCENARIO_DIR/region.png" "$pic" null: 2>&1)
    ae=${out%% *}
    at=${out##*@ }
    if [ "$ae" != 0 ] || [[ "$at" != *,* ]]; then
        # ImageMagick gives up on a region too unlike the picture.
        if [[ "$ae" =~ ^[0-9]+$ ]]; then echo "$ae pixels differ at best"; else echo "nothing alike: $out"; fi
        return 1
    fi
    echo "$((x0 + ${at%,*})) $((y0 + ${at#*,}))"
}

# pictures_case RATIO DPI: a note on a screen whose X resources say DPI (none
# for 96), which the toolkit scales by RATIO: each toolbar button, released
# and pressed, is the drawing made for RATIO, pixel for pixel in its place
# (at 2x not the 1x picture blown up, which differs in most of its pixels);
# the note's icon offers the sizes for that screen; the About window's
# picture is its drawing for RATIO.
pictures_case() {
    local ratio=$1 dpi=$2 suffix="" dir id about yellow bar x y want found i at0 shot
    [ "$ratio" = 1 ] || suffix="@${ratio}x"
    # Kept outside the function for the trap, which runs after it.
    PICTURES_OLD_RESOURCES=$(x_resources)
    if [[ "$(printf '%b' "$PICTURES_OLD_RESOURCES")" == *Xft.dpi* ]]; then
        fail "the desktop sets a dpi of its own: $(printf '%b' "$PICTURES_OLD_RESOURCES" | grep Xft.dpi)"
        return
    fi
    if [ "$dpi" != 96 ]; then
        # Put back as they were when the scenario ends, even by its time bound.
        trap 'set_x_resources "$PICTURES_OLD_RESOURCES"' EXIT
        set_x_resources "Xft.dpi:\t$dpi\n$PICTURES_OLD_RESOURCES"
    fi
    dir=$(new_app_dir)
    printf 'Des images nettes\r\n' >"$dir/PINVL1.TXT"
    printf '[fiche1]\r\nFiche_top=1500\r\nFiche_Left=1500\r\nFiche_width=6315\r\nFiche_Height=3990\r\n' \
        >"$dir/pinvelo.INI"
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1' 10 || return
    id=$ID
    activate "$id"
    # Away from the toolbar, which would draw the button under it raised.
    timeout 5 xdotool mousemove --window "$id" 5 "$(client_geom "$id" | cut -d' ' -f4)" >/dev/null
    sleep 0.5
    yellow=$(first_yellow_row "$id" 200)
    if [ -z "$yellow" ]; then
        fail "could not find the text area on screen"
        return
    fi
    shot="$SCENARIO_DIR/note-$ratio.png"
    cp "$SCENARIO_DIR/client.png" "$shot"
    [ -n "${E2E_SHOTS_DIR:-}" ] && cp "$shot" "$E2E_SHOTS_DIR/toolbar-${ratio}x.png"
    # The toolbar lies right above the text area; a button 2 pixels below
    # its top. Button 0 is looked for around there, each other one where
    # the layout puts it beside button 0.
    bar=$(scaled "$ratio" "-$TOOLBAR_H" "$yellow")
    want="$PICTURES/toolbar/tool_up_0$suffix.png"
    if ! at0=$(find_picture "$shot" "$want" 0 "$(scaled "$ratio" 2 "$bar")" 6); then
        fail "button 0 is not its drawing for a ratio of $ratio ($at0; $want, toolbar at row $bar of $shot)"
        return
    fi
    read -r x y <<<"$at0"
    for i in "${!TOOL_LEFTS[@]}"; do
        want="$PICTURES/toolbar/tool_up_$i$suffix.png"
        at=$(scaled "$ratio" "${TOOL_LEFTS[$i]}" "$x")
        found=$(find_picture "$shot" "$want" "$at" "$y" 1) || found="none: $found"
        check "button $i at a ratio of $ratio is $(basename "$want") at $at,$y (found at $found)" \
            [ "$found" != "${found#[0-9]}" ]
    done
    # Pressed (and let go off the button: its command does not run).
    timeout 5 xdotool mousemove --window "$id" \
        "$(scaled "$ratio" $((245 + 12)) "$x")" "$(scaled "$ratio" 11 "$y")" mousedown 1 >/dev/null
    sleep 0.5
    timeout 10 import -silent -window "$id" "$SCENARIO_DIR/pressed.png" 2>/dev/null
    timeout 5 xdotool mousemove --window "$id" 5 "$(client_geom "$id" | cut -d' ' -f4)" mouseup 1 >/dev/null
    at=$(scaled "$ratio" 245 "$x")
    want="$PICTURES/toolbar/tool_dn_9$suffix.png"
    found=$(find_picture "$SCENARIO_DIR/pressed.png" "$want" "$at" "$y" 1) || found="none: $found"
    check "button 9 pressed at a ratio of $ratio is $(basename "$want") (found at $found)" \
        [ "$found" != "${found#[0-9]}" ]
    # The note's icon, as the window manager gets it: the drawing for the
    # ratio (on a 1x screen the 1x picture, alone as it always was).
    found=$(icon_holds "$id" "$PICTURES/icons/pinvelo$suffix.png")
    check "the note's icon holds pinvelo$suffix.png ($found)" eval '[[ "$found" == *" 0 pixels differ" ]]'
    [ "$ratio" = 1 ] && check "on a 1x screen the note's icon holds the 1x picture alone ($found)" \
        eval '[[ "$found" == "sizes 32x32 ;"* ]]'
    # The About window, from button 12: its picture is the drawing for the
    # ratio, on the window's grey (the picture's edges are see-through).
    timeout 5 xdotool mousemove --window "$id" \
        "$(scaled "$ratio" $((327 + 12)) "$x")" "$(scaled "$ratio" 11 "$y")" click 1 >/dev/null
    if ! about=$(wait_window "$PID" '^A Propos$' 5); then
        fail "toolbar button 12 did not open the About window"
        return
    fi
    sleep 0.8
    timeout 10 import -silent -window "$about" "$SCENARIO_DIR/about-$ratio.png" 2>/dev/null
    [ -n "${E2E_SHOTS_DIR:-}" ] && cp "$SCENARIO_DIR/about-$ratio.png" "$E2E_SHOTS_DIR/about-${ratio}x.png"
    convert "$PICTURES/icons/about$suffix.png" -background '#c0c0c0' -flatten "$SCENARIO_DIR/about-want.png"
    at="$(scaled "$ratio" $((2880 / TWIPS))) $(scaled "$ratio" $((1680 / TWIPS)))"
    # Within 1 % per pixel: the see-through edges are blended by the
    # toolkit here and by ImageMagick for the picture wanted.
    found=$(find_picture "$SCENARIO_DIR/about-$ratio.png" "$SCENARIO_DIR/about-want.png" ${at% *} ${at#* } 1 1) ||
        found="none: $found"
    check "the About window's picture at a ratio of $ratio is about$suffix.png (found at $found)" \
        [ "$found" != "${found#[0-9]}" ]
    stop_prog "$PID"
}

# A screen at 96 dpi: the 1x pictures, as they always were.
scenario_pictures_1x() { pictures_case 1 96; }

# A screen at 192 dpi (the X resources' Xft.dpi, as KDE and Xfce set it at
# 200 %): the 2x drawings.
scenario_pictures_2x() { pictures_case 2 192; }

# A screen at 144 dpi (150 %): the 1.5x drawings, a button whose place in
# 1x pixels is odd put on the device pixel either side of its half.
scenario_pictures_1_5x() { pictures_case 1.5 144; }

# F1 opens the help file beside the program in the help window.
scenario_help() {
    local dir id hlp
    hlp="$(dirname "$EXE")/pinvelo.HLP"
    [ -f "$hlp" ] || hlp="$(cd "$(dirname "$0")/../.." && pwd)/resources/pinvelo.HLP"
    dir=$(new_app_dir)
    cp "$hlp" "$dir/pinvelo.HLP"
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    activate "$id"
    keys F1
    if wait_window "$PID" '^Aide$' 5 >/dev/null; then
        pass "F1 opens the help window \"Aide\""
    else
        fail "F1 opened no help window (windows: $(captions_of "$PID"))"
    fi
    stop_prog "$PID"
}

# A note opens at its stored place and size, to the pixel, and a new note
# made from it, by Shift+F6 and again by Ctrl+N, opens 200 twips right of
# and below it: both at the same spot.
scenario_new_note_place() {
    local dir id n key new x y w h nx ny nw nh
    dir=$(new_app_dir)
    printf 'ici\r\n' >"$dir/PINVL1.TXT"
    # 300,200 px, 413x220 px.
    printf '[fiche1]\r\nFiche_top=3000\r\nFiche_Left=4500\r\nFiche_width=6195\r\nFiche_Height=3300\r\n' \
        >"$dir/pinvelo.INI"
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 10 || return
    id=$ID
    wait_until 3 eval '[ "$(frame_geom "$id")" = "300 200 413 220" ]'
    read -r x y w h <<<"$(frame_geom "$id")"
    check "the note opens at its stored place and size, 413x220 at 300,200 (frame ${w}x${h} at $x,$y)" \
        [ "$x $y $w $h" = "300 200 413 220" ]
    n=2
    for key in shift+F6 ctrl+n; do
        activate "$id"
        keys "$key"
        if ! new=$(wait_window "$PID" "^pinvelo $n\$" 5); then
            fail "$key opened no \"pinvelo $n\" (windows: $(captions_of "$PID"))"
            n=$((n + 1))
            continue
        fi
        wait_until 3 eval '[ "$(frame_geom "$new" | cut -d" " -f1-2)" = "313 213" ]'
        read -r nx ny nw nh <<<"$(frame_geom "$new")"
        # 4500 + 200 and 3000 + 200 twips.
        check "$key: \"pinvelo $n\" opens 200 twips right of and below the note, at 313,213 (frame ${nw}x${nh} at $nx,$ny)" \
            [ "$nx $ny" = "313 213" ]
        n=$((n + 1))
    done
    stop_prog "$PID"
}

# Shift+F3 closes every other window, storing what was typed in each, and
# leaves the note it ran in open, with the keyboard.
scenario_close_others() {
    local dir i a b active ids=()
    dir=$(new_app_dir)
    three_notes_apart "$dir"
    start_prog "$dir"
    for i in 1 2 3; do
        need_window "$PID" "^pinvelo [0-9]+ - PINVL$i.TXT\$" 10 || { stop_prog "$PID"; return; }
        ids[i]=$ID
    done
    a=${ids[1]}
    b=${ids[2]}
    activate "$b"
    keys ctrl+End
    timeout 10 xdotool type --delay 40 " vue"
    sleep 0.3
    activate "$a"
    keys shift+F3
    check "Shift+F3 leaves one window, the note it ran in ($(captions_of "$PID"))" \
        wait_until 5 eval '[ "$(windows_of "$PID" ".*" | wc -l)" -eq 1 ] && [ -n "$(windows_of "$PID" "^pinvelo [0-9]+ - PINVL1.TXT\$")" ]'
    check "the closed note kept what was typed in it ($(bytes_of "$dir/PINVL2.TXT"))" \
        grep -q 'note 2 vue' "$dir/PINVL2.TXT"
    active=$(active_window)
    check "the note it ran in has the keyboard (active: \"$(caption "${active:-0}")\")" [ "${active:-0}" = "$a" ]
    timeout 10 xdotool type --delay 40 " reste"
    sleep 0.3
    stop_prog "$PID"
    check "and what is typed next goes into it ($(bytes_of "$dir/PINVL1.TXT"))" grep -q 'reste' "$dir/PINVL1.TXT"
}

# The keys a Linux user knows, Ctrl+N, Ctrl+S, Ctrl+W, Ctrl+P and Ctrl+Q, run
# their commands with the menu bar hidden, whatever the desktop does with
# Ctrl+F1 to Ctrl+F4 (KDE and Xfce keep those for their workspaces; the line
# "Ctrl+F3 on this desktop" says what this one did).
scenario_second_keys() {
    local dir first second box pdf
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    first=$ID
    activate "$first"
    keys Escape
    keys ctrl+n
    if ! second=$(wait_window "$PID" '^pinvelo 2$' 5); then
        fail "with the menu bar hidden, Ctrl+N opened no \"pinvelo 2\" (windows: $(captions_of "$PID"))"
        stop_prog "$PID"
        return
    fi
    pass "with the menu bar hidden, Ctrl+N opens \"pinvelo 2\""
    activate "$second"
    timeout 10 xdotool type --delay 40 "deux"
    sleep 0.3
    keys ctrl+s
    check "Ctrl+S stores the new note now, as PINVL1.TXT ($(bytes_of "$dir/PINVL1.TXT"))" \
        wait_until 3 eval '[ "$(cat "$dir/PINVL1.TXT" 2>/dev/null)" = "$(printf "deux\r")" ]'
    check "the note stays open, named after its file ($(captions_of "$PID"))" \
        wait_until 3 eval '[ -n "$(windows_of "$PID" "^pinvelo 2 - PINVL1.TXT\$")" ]'
    # What the desktop does with the first key of the same command.
    timeout 10 xdotool type --delay 40 " plus"
    sleep 0.3
    keys ctrl+F3
    if grep -q plus "$dir/PINVL1.TXT"; then
        note "Ctrl+F3 on this desktop: reached the program"
    else
        note "Ctrl+F3 on this desktop: taken by the desktop, the note was not stored"
    fi
    activate "$second"
    keys ctrl+w
    check "Ctrl+W closes the note (windows: $(captions_of "$PID"))" \
        wait_until 5 eval '[ -z "$(windows_of "$PID" "^pinvelo 2")" ]'
    check "closing it stored it ($(bytes_of "$dir/PINVL1.TXT"))" grep -q 'deux plus' "$dir/PINVL1.TXT"
    activate "$first"
    timeout 10 xdotool type --delay 40 "un"
    sleep 0.3
    keys ctrl+p
    # No printer here: the page goes to a PDF named after the note, and a
    # message says where.
    if box=$(wait_window "$PID" '^pinvelo$' 10); then
        pdf=$(ls "$dir" | grep -i '\.pdf$' | head -n1)
        check "Ctrl+P prints the note, to \"$pdf\" with no printer here" eval '[ -n "$pdf" ] && [ -s "$dir/$pdf" ]'
        activate "$box"
        keys Return
        wait_until 5 eval '[ -z "$(windows_of "$PID" "^pinvelo\$")" ]'
    else
        fail "Ctrl+P printed nothing (windows: $(captions_of "$PID"); folder: $(ls -A "$dir" | tr '\n' ' '))"
    fi
    activate "$first"
    keys ctrl+q
    check "Ctrl+Q ends the program" wait_gone "$PID" 10
    check "and stores the note it ran in ($(bytes_of "$dir/PINVL2.TXT"))" \
        eval '[ "$(cat "$dir/PINVL2.TXT" 2>/dev/null)" = "$(printf "un\r")" ]'
}

# The keys of the command table each desktop keeps for itself, measured as a
# user meets them: each key pressed into a focused window, and whether it
# arrives there. The window is xev's, which runs no command, so that every
# key can be pressed in turn. What the README's "Desktops and keys" says each
# desktop takes must be what it takes, and every key taken must belong to a
# command that has a second key (TABLE_SECOND_KEYS).
TABLE_FIRST_KEYS="F1 shift+F1 ctrl+F1 F2 shift+F2 ctrl+F2 shift+F3 ctrl+F3 F4 shift+F4 ctrl+F4 ctrl+F5
shift+F5 ctrl+F6 shift+F6 F7 shift+F7 F8 ctrl+F8 F9 ctrl+F9 Escape F11"
# first key=its command's second key
TABLE_SECOND_KEYS="ctrl+F1=ctrl+w ctrl+F2=ctrl+shift+F2 ctrl+F3=ctrl+s F4=ctrl+p ctrl+F4=ctrl+q ctrl+F5=ctrl+a
ctrl+F6=ctrl+shift+r shift+F6=ctrl+n ctrl+F8=ctrl+shift+h ctrl+F9=ctrl+shift+o Escape=F11"
declare -A DESKTOP_TAKES=(
    [openbox]=""
    [gnome]=""
    [kde]="ctrl+F1 ctrl+F2 ctrl+F3 ctrl+F4 ctrl+F9"
    [xfce]="ctrl+F1 ctrl+F2 ctrl+F3 ctrl+F4 ctrl+F5 ctrl+F6 ctrl+F8 ctrl+F9"
)

# arrived LOG BEFORE KEY: true when xev's LOG holds, after its first BEFORE
# key presses, a press of KEY's own key (its last name after the modifiers).
arrived() {
    awk -v n="$2" -v k="${3##*+}" '
        /^KeyPress/ {c++; if (c > n) {getline; getline; if (index(tolower($0), ", " tolower(k) ")")) f = 1}}
        END {exit !f}' "$1"
}

# key_reaches WINDOW LOG KEY: true when KEY, pressed with WINDOW focused,
# arrived there.
key_reaches() {
    local before
    activate "$1"
    before=$(grep -c '^KeyPress' "$2")
    timeout 10 xdotool key --delay 60 "$3"
    wait_until 2 arrived "$2" "$before" "$3"
}

scenario_taken_keys() {
    local log="$SCENARIO_DIR/xev.log" id key taken="" second
    timeout 60 xev -name pinvelo-keys -geometry 400x300+100+100 -event keyboard >"$log" 2>&1 &
    remember_pid $!
    if ! id=$(wait_until 10 xdotool search --name '^pinvelo-keys$' | head -n1) || [ -z "$id" ]; then
        fail "no window to press the keys in (xev: $(head -c 200 "$log"))"
        return
    fi
    # Control: a key no desktop takes arrives, so a key that does not is
    # the desktop's.
    if ! key_reaches "$id" "$log" F12; then
        fail "F12 pressed in a focused window never arrived: nothing to measure with"
        return
    fi
    for key in $TABLE_FIRST_KEYS; do
        key_reaches "$id" "$log" "$key" || taken="$taken $key"
    done
    taken=${taken# }
    note "$E2E_DESKTOP takes: ${taken:-no key of the table}"
    check "the keys $E2E_DESKTOP takes are those the README names (${DESKTOP_TAKES[$E2E_DESKTOP]:-none})" \
        [ "$taken" = "${DESKTOP_TAKES[$E2E_DESKTOP]}" ]
    for key in $taken; do
        second=$(tr ' \n' '\n\n' <<<"$TABLE_SECOND_KEYS" | sed -n "s/^$key=//p")
        check "$key, taken, has a second key (${second:-none}) that reaches a note" \
            eval '[ -n "$second" ] && key_reaches "$id" "$log" "$second"'
    done
}

# The second keys of the commands whose first key a desktop takes, as a
# table, with the menu bar shown and then hidden: each runs its command in a
# focused note, whatever the desktop does with the first key.
#   Ctrl+A          Tout sélectionner        what is typed next replaces the text
#   Ctrl+Shift+R    Vider le presse-papiers  a paste after it adds nothing
#   Ctrl+Shift+H    Aide contextuelle        the stored Aide_Statut turns over
#   Ctrl+Shift+O    Barre d'outils           the stored PicBar_Visible turns over
#   Ctrl+Shift+F2   Détruire la fiche        the note's window and file go
stored_text() { tr -d '\r' <"$1" 2>/dev/null; }

second_key_row() { # dir note-window key mode
    local dir=$1 id=$2 key=$3 mode=$4 before after other
    activate "$id"
    case $key in
    ctrl+a)
        keys End
        keys ctrl+a
        timeout 10 xdotool type --delay 40 "neuf"
        keys ctrl+s
        check "$mode: Ctrl+A selects the whole note: typing replaces it ($(bytes_of "$dir/PINVL1.TXT"))" \
            wait_until 3 eval '[ "$(stored_text "$dir/PINVL1.TXT")" = neuf ]'
        ;;
    ctrl+shift+r)
        keys ctrl+a ctrl+c End ctrl+v ctrl+s
        check "$mode: control: a copy pasted doubles the text ($(bytes_of "$dir/PINVL1.TXT"))" \
            wait_until 3 eval '[ "$(stored_text "$dir/PINVL1.TXT")" = neufneuf ]'
        keys ctrl+shift+r End ctrl+v ctrl+s
        sleep 0.5
        # A paste after the clipboard was emptied once brought the program down.
        check "$mode: Ctrl+Shift+R empties the clipboard: a paste adds nothing ($(bytes_of "$dir/PINVL1.TXT"))" \
            eval 'alive "$PID" && [ "$(stored_text "$dir/PINVL1.TXT")" = neufneuf ]' 
        ;;
    ctrl+shift+h | ctrl+shift+o)
        local setting=Aide_Statut
        [ "$key" = ctrl+shift+o ] && setting=PicBar_Visible
        # Ctrl+S stores only an edited note, with its settings: a dot
        # typed before each.
        timeout 10 xdotool type --delay 40 "."
        keys ctrl+s
        before=$(ini_value "$dir/pinvelo.INI" fiche1 "$setting")
        keys "$key"
        timeout 10 xdotool type --delay 40 "."
        keys ctrl+s
        check "$mode: $key turns $setting over ($before -> $(ini_value "$dir/pinvelo.INI" fiche1 "$setting"))" \
            wait_until 3 eval 'after=$(ini_value "$dir/pinvelo.INI" fiche1 "$setting") && [ -n "$before" ] && [ "$after" != "$before" ]'
        ;;
    ctrl+shift+F2)
        keys ctrl+n
        # The caption counter goes on: the second time round it is "pinvelo 3".
        if ! other=$(wait_window "$PID" '^pinvelo [2-9]$' 5); then
            fail "$mode: no note to destroy: Ctrl+N opened no new note ($(captions_of "$PID"))"
            return
        fi
        activate "$other"
        timeout 10 xdotool type --delay 40 "perdu"
        keys ctrl+s
        if ! wait_until 3 eval '[ "$(stored_text "$dir/PINVL2.TXT")" = perdu ]'; then
            fail "$mode: the note to destroy was not stored as PINVL2.TXT ($(ls "$dir" | tr '\n' ' '))"
            return
        fi
        keys ctrl+shift+F2
        check "$mode: Ctrl+Shift+F2 destroys the note: its window goes ($(captions_of "$PID"))" \
            wait_until 5 eval '[ -z "$(windows_of "$PID" "^pinvelo [2-9]")" ]'
        check "$mode: and its file ($(ls "$dir" | tr '\n' ' '))" [ ! -e "$dir/PINVL2.TXT" ]
        check "$mode: the other note stays" eval '[ -n "$(windows_of "$PID" "^pinvelo 1")" ]'
        ;;
    esac
}

scenario_more_second_keys() {
    local dir id mode key
    dir=$(new_app_dir)
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1$' 10 || return
    id=$ID
    activate "$id"
    timeout 10 xdotool type --delay 40 "tout"
    keys ctrl+s
    for mode in "menu bar shown" "menu bar hidden"; do
        if [ "$mode" = "menu bar hidden" ]; then
            activate "$id"
            keys Escape
            timeout 10 xdotool type --delay 40 "."
            keys ctrl+s
            check "the menu bar is hidden (Menus_Visibles=$(ini_value "$dir/pinvelo.INI" fiche1 Menus_Visibles))" \
                wait_until 3 eval '[ "$(ini_value "$dir/pinvelo.INI" fiche1 Menus_Visibles)" = 0 ]'
        fi
        for key in ctrl+a ctrl+shift+r ctrl+shift+h ctrl+shift+o ctrl+shift+F2; do
            second_key_row "$dir" "$id" "$key" "$mode"
        done
        # Back to the text the rows start from.
        activate "$id"
        keys ctrl+a
        timeout 10 xdotool type --delay 40 "tout"
    done
    stop_prog "$PID"
}

# A note file the program may not read: the program prints nothing on its
# error output, as in any normal use (the folder watch leaves that file out
# rather than have the system refuse it, which the watcher would print).
# Root reads every file, so as root the program runs in a user namespace of
# its own with no user mapped, where root's files are guarded by their
# permission bits as anybody's are.
scenario_quiet_unreadable_note() {
    local dir
    dir=$(new_app_dir)
    printf 'lisible\r\n' >"$dir/PINVL1.TXT"
    printf 'illisible\r\n' >"$dir/PINVL2.TXT"
    chmod 000 "$dir/PINVL2.TXT"
    PROG_PREFIX=()
    [ "$(id -u)" -eq 0 ] && PROG_PREFIX=(unshare --user --)
    if "${PROG_PREFIX[@]}" cat "$dir/PINVL2.TXT" >/dev/null 2>&1; then
        fail "control: PINVL2.TXT could be read all the same (as $(id -un), through: ${PROG_PREFIX[*]:-nothing})"
        return
    fi
    start_prog "$dir"
    # The note that cannot be read is reported in a box, as ever.
    need_window "$PID" '^pinvelo$' 10 || { stop_prog "$PID"; return; }
    activate "$ID"
    keys Return
    need_window "$PID" '^pinvelo [0-9]+ - PINVL1.TXT$' 10 || { stop_prog "$PID"; return; }
    # The folder watch starts once the start-up is done.
    sleep 2
    check "after the box, the readable note is open ($(captions_of "$PID"))" alive "$PID"
    stop_prog "$PID"
    check "the program printed nothing on its error output ($(head -c 300 "$SCENARIO_DIR/program.log" | tr '\n' ' '))" \
        [ ! -s "$SCENARIO_DIR/program.log" ]
}

# Without an X display the program says why, in a sentence of its own, and
# ends with status 1, where the toolkit would abort: DISPLAY naming a display
# no server answers, and a Wayland session without Xwayland (no DISPLAY).
scenario_no_display() {
    local dir n rc log how
    dir=$(new_app_dir)
    for ((n = 400; n < 500; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
    done
    for how in dead-display wayland-only; do
        log="$SCENARIO_DIR/$how.log"
        if [ "$how" = dead-display ]; then
            (cd "$SCENARIO_DIR" && exec timeout -k 3 20 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n" \
                ASAN_OPTIONS=detect_leaks=0 "$dir/pinvelo" >"$log" 2>&1)
        else
            (cd "$SCENARIO_DIR" && exec timeout -k 3 20 env -u DISPLAY -u QT_QPA_PLATFORM \
                WAYLAND_DISPLAY=pinvelo-none XDG_SESSION_TYPE=wayland ASAN_OPTIONS=detect_leaks=0 \
                "$dir/pinvelo" >"$log" 2>&1)
        fi
        rc=$?
        check "$how: the program ends with status 1, no abort (status $rc)" [ "$rc" -eq 1 ]
        check "$how: it says why in French and in English ($(head -c 400 "$log"))" eval '
            grep -q "pinvelo : impossible d.ouvrir une fenêtre, aucun affichage X11 ne répond" "$log" &&
            grep -q "pinvelo: cannot open a window, no X11 display answers" "$log"'
        check "$how: and says nothing else ($(wc -l <"$log") lines)" [ "$(wc -l <"$log")" -eq 2 ]
    done
    check "nothing was written in the folder ($(ls -A "$dir" | tr '\n' ' '))" [ "$(ls -A "$dir")" = pinvelo ]
}

# ---------------------------------------------------------------- the running copy answers

# With a copy running and another application active, "pinvelo --new-note"
# adds one note and the keys typed right after land in it; "pinvelo --quit"
# then stores every note and ends the copy.
scenario_remote_new_note() {
    local dir first status made active
    dir=$(new_app_dir)
    printf 'stored\r\n' >"$dir/PINVL1.TXT"
    start_prog "$dir"
    first=$PID
    need_window "$first" '^pinvelo 1 - PINVL1.TXT$' 10 || { stop_prog "$first"; return; }
    typetext " edited"
    other_app || { stop_prog "$first"; return; }
    # As a launcher starts it: with a startup id of the launch.
    local saved=("${PROG_ENV[@]}")
    PROG_ENV+=(DESKTOP_STARTUP_ID=e2e-launch-42)
    run_client "$dir" --new-note
    status=$?
    PROG_ENV=("${saved[@]}")
    check "pinvelo --new-note ends with status 0 (got $status)" [ "$status" -eq 0 ]
    if ! made=$(wait_window "$first" '^pinvelo 2$' 10); then
        fail "no new note \"pinvelo 2\" appeared (windows: $(captions_of "$first"))"
        stop_prog "$first"
        return
    fi
    check "one note was added ($(captions_of "$first"))" [ "$(windows_of "$first" '^pinvelo ' | wc -l)" -eq 2 ]
    wait_until 5 eval '[ "$(active_window)" = "$made" ]'
    active=$(active_window)
    check "the new note is the active window (active: \"$(caption "${active:-0}")\")" [ "${active:-0}" = "$made" ]
    check "the new note names the launch it answers ($(xprop -id "$made" _NET_STARTUP_ID 2>/dev/null))" \
        eval 'xprop -id "$made" _NET_STARTUP_ID 2>/dev/null | grep -q "e2e-launch-42"'
    timeout 10 xdotool type --delay 40 "tape-ailleurs"
    sleep 0.5
    run_client "$dir" --quit
    status=$?
    check "pinvelo --quit ends with status 0 (got $status)" [ "$status" -eq 0 ]
    check "the running copy ends" wait_gone "$first" 10
    check "the text typed went into the new note ($(bytes_of "$dir/PINVL2.TXT"))" grep -q "ailleurs" "$dir/PINVL2.TXT"
    check "the other note's edit was stored on --quit ($(bytes_of "$dir/PINVL1.TXT"))" grep -q "edited" "$dir/PINVL1.TXT"
    check "nothing typed went to the other application" eval '! grep -q ailleurs "$dir/PINVL1.TXT"'
    stop_prog "$OPID"
}

# "pinvelo --show" brings the minimized notes back, and the keys go to the
# note last used, though another application was active.
scenario_remote_show() {
    local dir i a b c status active
    dir=$(new_app_dir)
    three_notes_apart "$dir"
    start_prog "$dir"
    wait_until 10 eval '[ "$(windows_of "$PID" "^pinvelo [0-9]+ - " | wc -l)" -ge 3 ]'
    a=$(windows_of "$PID" '^pinvelo [0-9]+ - PINVL1.TXT$' | head -n1)
    b=$(windows_of "$PID" '^pinvelo [0-9]+ - PINVL2.TXT$' | head -n1)
    c=$(windows_of "$PID" '^pinvelo [0-9]+ - PINVL3.TXT$' | head -n1)
    if [ -z "$a" ] || [ -z "$b" ] || [ -z "$c" ]; then
        fail "the three notes did not all appear ($(captions_of "$PID"))"
        stop_prog "$PID"
        return
    fi
    activate "$b"
    activate "$a"
    keys shift+F1
    wait_until 5 eval 'iconic "$b" && iconic "$c"' || fail "Shift+F1 did not minimize the two other notes"
    other_app || { stop_prog "$PID"; return; }
    run_client "$dir" --show
    status=$?
    check "pinvelo --show ends with status 0 (got $status)" [ "$status" -eq 0 ]
    check "the minimized notes are shown again" wait_until 5 eval 'shown "$b" && shown "$c"'
    sleep 1
    active=$(active_window)
    check "the note last used is the active window (active: \"$(caption "${active:-0}")\")" [ "${active:-0}" = "$a" ]
    timeout 10 xdotool type --delay 40 " montre"
    sleep 0.5
    keys ctrl+q
    check "Ctrl+Q ends the program" wait_gone "$PID" 10
    check "the text typed went into the note last used ($(bytes_of "$dir/PINVL1.TXT"))" grep -q "montre" "$dir/PINVL1.TXT"
    stop_prog "$OPID"
}

# With no copy running, --new-note starts the program (its notes restored)
# and makes the note; --quit does nothing and says so; a copy killed outright
# leaves nothing that refuses or swallows the next request.
scenario_remote_no_copy() {
    local dir status first
    dir=$(new_app_dir)
    printf 'stored\r\n' >"$dir/PINVL1.TXT"
    run_client "$dir" --quit
    status=$?
    check "--quit with no copy running ends at once, status 0 (got $status), saying so" \
        eval '[ "$status" -eq 0 ] && grep -q "aucune copie" "$SCENARIO_DIR/client.log"'
    check "--quit started nothing and wrote nothing ($(ls -A "$dir" | tr '\n' ' '))" \
        eval '[ -z "$(ls -A "$dir" | grep -v -x -F -e pinvelo -e PINVL1.TXT)" ]'
    start_prog "$dir" --new-note
    first=$PID
    need_window "$first" '^pinvelo 1 - PINVL1.TXT$' 10 || { stop_prog "$first"; return; }
    check "the new note is made beside the restored one" eval 'wait_window "$first" "^pinvelo 2$" 10 >/dev/null'
    kill_prog "$first"
    check "the killed copy left its channel behind" eval 'ls "$WORK/runtime/pinvelo/"*.socket >/dev/null 2>&1'
    start_prog "$dir" --new-note
    check "a copy started with --new-note after the kill starts and shows its notes" \
        eval 'wait_window "$PID" "^pinvelo 1 - PINVL1.TXT$" 10 >/dev/null'
    check "and makes its new note" eval 'wait_window "$PID" "^pinvelo 2$" 10 >/dev/null'
    run_client "$dir" --new-note
    status=$?
    check "the new copy answers the next request (status $status)" \
        eval '[ "$status" -eq 0 ] && wait_window "$PID" "^pinvelo 3$" 10 >/dev/null'
    run_client "$dir" --bogus
    status=$?
    check "an unknown option: status 2 and one line on the error output (got $status)" \
        eval '[ "$status" -eq 2 ] && grep -q -- "--bogus" "$SCENARIO_DIR/client.log"'
    stop_prog "$PID"
}

# The typing journal's entries of the scenario (XDG_STATE_HOME is the suite's).
journal_entries() { find "$XDG_STATE_HOME/pinvelo/journal" -name '*.entry' -not -path '*/aside/*' 2>/dev/null; }

# journal_place_case LABEL DIR CAPTION: the note window CAPTION of a program
# started in DIR is moved away from where it opened, typed into, and the
# program killed once the journal holds the text; the next start must bring
# the note back where its window was, to the pixel (frame and client area),
# and still the same size.
journal_place_case() {
    local label=$1 dir=$2 title=$3 id x y w h cx cy cw ch before after back
    rm -rf "$XDG_STATE_HOME/pinvelo/journal"
    start_prog "$dir"
    need_window "$PID" "$title" 10 || return
    id=$ID
    wait_until 5 eval '[ "$(frame_geom "$id" | cut -d" " -f1-2)" != "0 0" ]'
    before=$(frame_geom "$id")
    # Away from where the program or the settings put it, by the window
    # manager (as a user's drag does).
    timeout 5 xdotool windowmove --sync "$id" 517 389 >/dev/null 2>&1
    wait_until 5 eval '[ "$(frame_geom "$id")" != "$before" ]'
    activate "$id"
    typetext "texte $label"
    # The window's place as the user left it, once the journal holds the text.
    wait_until 10 eval '[ -n "$(journal_entries)" ] && grep -q "texte $label" $(journal_entries)'
    read -r x y w h <<<"$(frame_geom "$id")"
    read -r cx cy cw ch <<<"$(client_geom "$id")"
    note "$label: the frame was at $x,$y ${w}x${h}, the window at $cx,$cy (opened at $before)"
    if [ -z "$(journal_entries)" ]; then
        fail "$label: the journal holds no entry after typing"
        kill_prog "$PID"
        return
    fi
    kill_prog "$PID"
    start_prog "$dir"
    need_window "$PID" "$title" 10 || return
    id=$ID
    # The message that tells what came back is a window of its own; the note
    # is placed before it shows.
    wait_until 5 eval '[ "$(client_geom "$id")" = "$cx $cy $cw $ch" ]'
    after=$(client_geom "$id")
    back=$(frame_geom "$id")
    check "$label: brought back, its window is where it was, $cx,$cy ${cw}x${ch} (got $after)" \
        [ "$after" = "$cx $cy $cw $ch" ]
    check "$label: and its frame too, $x,$y ${w}x${h} (got $back)" [ "$back" = "$x $y $w $h" ]
    stop_prog "$PID"
}

# A note the journal brings back after the program was killed opens where
# its window was when the entry was written: a new note (never stored, the
# start-up window takes it), and a stored note moved since it was stored.
scenario_journal_places() {
    local dir
    dir=$(new_app_dir new)
    journal_place_case "new note" "$dir" '^pinvelo 1$'
    dir=$(new_app_dir stored)
    printf 'ici\r\n' >"$dir/PINVL1.TXT"
    printf '[fiche1]\r\nFiche_top=3000\r\nFiche_Left=4500\r\nFiche_width=6195\r\nFiche_Height=3300\r\n' \
        >"$dir/pinvelo.INI"
    journal_place_case "stored note moved" "$dir" '^pinvelo 1 - PINVL1.TXT$'
}

# Ctrl+F2 destroys a note: its file goes to the Trash (the suite's
# XDG_DATA_HOME), with the info a file manager restores it by; moving it
# back into the notes folder, as Restore does, makes the running program
# open it in a window of its own.
scenario_trash() {
    local dir id trash info path
    dir=$(new_app_dir)
    printf 'premier\r\n' >"$dir/PINVL1.TXT"
    printf 'second\r\n' >"$dir/PINVL2.TXT"
    trash="$XDG_DATA_HOME/Trash"
    start_prog "$dir"
    need_window "$PID" '^pinvelo 1 - PINVL1.TXT$' 10 || return
    id=$ID
    wait_window "$PID" '^pinvelo 2 - PINVL2.TXT$' 10 >/dev/null || { fail "note 2 did not open"; return; }
    activate "$id"
    keys ctrl+F2
    wait_until 5 [ -f "$trash/files/PINVL1.TXT" ]
    check "the destroyed note's window is gone (windows: $(captions_of "$PID"))" \
        wait_until 5 eval '[ -z "$(windows_of "$PID" "^pinvelo 1 - PINVL1.TXT$")" ]'
    check "its file left the notes folder ($(ls "$dir" | tr '\n' ' '))" [ ! -e "$dir/PINVL1.TXT" ]
    check "its file is in the Trash, whole ($(bytes_of "$trash/files/PINVL1.TXT"))" \
        [ "$(cat "$trash/files/PINVL1.TXT" 2>/dev/null)" = $'premier\r' ]
    info="$trash/info/PINVL1.TXT.trashinfo"
    path=$(sed -n 's/^Path=//p' "$info" 2>/dev/null)
    check "its info names the notes folder and a date ($(tr '\n' '|' <"$info" 2>/dev/null))" eval '
        [ "$(head -n1 "$info")" = "[Trash Info]" ] && [ "$path" = "$dir/PINVL1.TXT" ] &&
        grep -Eq "^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$" "$info"'
    # Restore, as a file manager does it: the file back at its path, the
    # info gone.
    mv "$trash/files/PINVL1.TXT" "$path" && rm -f "$info"
    check "restored, the note opens again in the running program (windows: $(captions_of "$PID"))" \
        wait_until 10 eval '[ -n "$(windows_of "$PID" "PINVL1.TXT")" ]'
    stop_prog "$PID"
    check "the restored note is kept ($(bytes_of "$dir/PINVL1.TXT"))" [ "$(cat "$dir/PINVL1.TXT" 2>/dev/null)" = $'premier\r' ]
}

# Every scenario runs on openbox; those of window management and keys run on
# every desktop too.
DESKTOP_SCENARIOS=(menu_bar new_note_place restore_minimized_focus close_others always_visible
    always_visible_in_place about second_keys more_second_keys taken_keys remote_new_note remote_show
    journal_places pictures_1x pictures_2x pictures_1_5x)
ALL_SCENARIOS=(first_start save_on_quit restore restore_many menu_bar menus_fit second_copy switch_d
    always_visible always_visible_in_place restore_minimized_focus about help new_note_place close_others
    second_keys more_second_keys taken_keys quiet_unreadable_note no_display remote_new_note remote_show
    remote_no_copy journal_places trash pictures_1x pictures_2x pictures_1_5x)
[ "$E2E_DESKTOP" = openbox ] || ALL_SCENARIOS=("${DESKTOP_SCENARIOS[@]}")

# ---------------------------------------------------------------- one scenario

# Started again with --scenario NAME: that one scenario, then out.
scenario_mode "$@"

# ---------------------------------------------------------------- the suite

suite_args "$@"
exit_if_missing "$(tools_missing Xvfb xdotool xwininfo xprop xev xmessage setxkbmap import convert compare identify iconv timeout unshare)"

started=$SECONDS
suite_work "e2e-$E2E_DESKTOP"
EXTRA_LOGS="$EXTRA_LOGS client.log"
export E2E_SHOTS_DIR="${E2E_SHOTS_DIR:-}"
# The user's own folders, where the program keeps rescued notes, are the
# suite's: it never reads or writes the real ones.
export XDG_STATE_HOME="$WORK/state" TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"

cleanup() {
    end_remembered TERM
    sleep 0.3
    end_remembered KILL
    display_stop
    remove_work "${E2E_KEEP:-0}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$E2E_DESKTOP" = openbox ]; then
    exit_if_missing "$(tools_missing openbox)"
    # A display of our own, from :97 up, skipping those in use.
    suite_display_x 97 140
    # A French keyboard holds the accented letters, so xdotool types them
    # with plain key presses instead of remapping a spare key on the fly,
    # which the program does not always see in time.
    setxkbmap fr 2>>"$WORK/xvfb.log" || echo "setxkbmap fr failed: accented letters may be lost"
    display_start_wm "$WORK"
else
    # The desktop's own keyboard map: the scenarios that run there type no
    # accented letter.
    suite_desktop "$E2E_DESKTOP" 97 140
fi
echo "desktop $E2E_DESKTOP ($(display_wm_name)), display $DISPLAY, $(xdotool getdisplaygeometry), window manager $WM_PID, work $WORK"

run_scenarios
suite_totals e2e
