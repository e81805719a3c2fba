#!/usr/bin/env bash
# What a screen reader finds of a note window, asked over the accessibility
# bus as a reader asks: the built program runs on a private X server (Xvfb,
# openbox) inside a private session bus (dbus-run-session) with the
# accessibility bus launcher, and tests/a11y/atspi_tree.py walks its objects.
#
# Usage: tests/a11y/run_a11y.sh /path/to/pinvelo
# Exit status: 0 every check passed, 1 one failed, 77 a tool is missing
# (scripts/deps.sh test installs them all).
# A11Y_LIMIT=seconds  the bound on the whole bus session (60).
# A11Y_KEEP=1         keeps the temporary folder (printed at the end).
set -u

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LIMIT=${A11Y_LIMIT:-60}
# The helpers shared with the other display scripts (results, the program's
# start), with the private X server and the pid list.
. "$HERE/../lib/harness.sh" || exit 1

# ------------------------------------------------- inside the private session bus

# Starts the accessibility bus, then the program, and saves what a reader
# finds twice: as the note opens, and once the mouse rests on toolbar button
# 12, whose hint the status line then shows.
if [ "${1:-}" = "--inside" ]; then
    launcher_pid="" prog_pid=""
    finish() {
        local p
        for p in $prog_pid $launcher_pid; do kill -TERM "$p" 2>/dev/null; done
        for p in $prog_pid $launcher_pid; do wait "$p" 2>/dev/null; done
    }
    trap finish EXIT
    "$LAUNCHER" --launch-immediately >>"$WORK/launcher.log" 2>&1 &
    launcher_pid=$!
    PROG_ENV=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    start_prog "$SCENARIO_DIR/app"
    prog_pid=$PID
    "$PYTHON" "$HERE/atspi_tree.py" "$prog_pid" 25 >"$WORK/opened.txt" 2>>"$WORK/probe.log" || exit 0
    # The button's place on screen, as the reader was told it.
    read -r bx by bw bh <<<"$(awk -F'\t' '$2 == "push button" && $3 == "Informations Copyright et Version." {print $5}' \
        "$WORK/opened.txt")"
    [ -n "${bh:-}" ] || exit 0
    timeout 5 xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) >/dev/null 2>&1
    sleep 0.3
    timeout 5 xdotool mousemove $((bx + bw / 2 + 1)) $((by + bh / 2)) >/dev/null 2>&1
    # The program sees the mouse when it next gets to its events: asked again
    # until it tells the hint, 15 s at most.
    deadline=$((SECONDS + 15))
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$PYTHON" "$HERE/atspi_tree.py" "$prog_pid" 5 >"$WORK/hovered.txt" 2>>"$WORK/probe.log"
        awk -F'\t' '$2 == "status bar" && $4 == "Informations Copyright et Version."' "$WORK/hovered.txt" |
            grep -q . && break
        sleep 0.5
    done
    exit 0
fi

# ------------------------------------------------------------------- the checks

EXE=${1:-}
if [ -z "$EXE" ] || [ ! -x "$EXE" ]; then
    echo "usage: $0 /path/to/pinvelo" >&2
    exit 2
fi
EXE=$(readlink -f "$EXE")

missing=$(tools_missing Xvfb openbox xdotool xprop dbus-run-session timeout)
LAUNCHER=""
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
    /usr/lib/at-spi2/at-spi-bus-launcher; do
    if [ -x "$f" ]; then LAUNCHER=$f; break; fi
done
[ -n "$LAUNCHER" ] || missing="$missing at-spi-bus-launcher(at-spi2-core)"
# The system's Python has the D-Bus module; another one first in PATH may not.
PYTHON=""
for p in /usr/bin/python3 python3; do
    if command -v "$p" >/dev/null 2>&1 && "$p" -c 'import dbus' 2>/dev/null; then PYTHON=$(command -v "$p"); break; fi
done
[ -n "$PYTHON" ] || missing="$missing python3-dbus"
exit_if_missing "$missing"

suite_work a11y
# One scenario, in the run's own folder: the program copy in app, its output
# in program.log.
SCENARIO=a11y
SCENARIO_DIR=$WORK
new_app_dir >/dev/null
: >"$WORK/program.log"
export LAUNCHER PYTHON HERE SCENARIO_DIR

cleanup() {
    end_remembered KILL
    display_stop
    remove_work "${A11Y_KEEP:-0}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

suite_display_x 141 170
display_start_wm "$WORK"

started=$SECONDS
timeout -k 5 "$LIMIT" dbus-run-session -- bash "$0" --inside >>"$WORK/session.log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "the bus session stopped with status $rc (bound ${LIMIT}s)"

# Lines of a reader's view: depth, role, name, description, x y w h.
field() { awk -F'\t' -v r="$2" -v n="$3" -v f="$4" '$2 == r && $3 == n {print $f; exit}' "$1" 2>/dev/null; }
has() { [ -n "$(awk -F'\t' -v r="$2" -v n="$3" '$2 == r && $3 == n' "$1")" ]; }

opened="$WORK/opened.txt"
if [ ! -s "$opened" ]; then
    fail "a reader found nothing of the program ($(tail -c 300 "$WORK/probe.log" 2>/dev/null))"
else
    # The fifteen toolbar buttons, each named by its status hint.
    while IFS= read -r name; do
        check "a push button named \"$name\"" has "$opened" "push button" "$name"
    done <<'EOF'
Ferme la fiche en cours et sauvegarde les paramètres.
Quitte l'application et sauvegarde les paramètres.
Crée une nouvelle fiche.
Efface le texte sélectionné et le place dans le presse-papiers.
Copie le texte sélectionné dans le presse-papiers.
Insère le texte du presse-papiers dans la fiche.
Sélectionne tout le texte de la fiche.
Efface le texte Sélectionné.
Insère la date et l'heure à la position du curseur.
Modifie la couleur du fond de la fiche.
Modifie la police de caractères de la fiche.
Modifie la couleur du texte de la fiche.
Informations Copyright et Version.
Affiche l'aide.
Détruit définitivement la fiche (les informations sont perdues).
EOF
    unnamed=$(awk -F'\t' '($2 == "push button" || $2 == "graphic") && $3 == ""' "$opened" | wc -l)
    check "no button or picture goes unnamed ($unnamed found)" [ "$unnamed" -eq 0 ]
    check "the toolbar is a tool bar named \"Boîte à outils\"" has "$opened" "tool bar" "Boîte à outils"
    check "the text area is named \"Texte de la fiche\"" has "$opened" "text" "Texte de la fiche"
    said=$(field "$opened" "status bar" "Ligne d'état" 4)
    check "the status line is a status bar named \"Ligne d'état\" that says its first line (\"$said\")" \
        [ "$said" = "Pinvelo, les notes qui restent sous la main." ]

    # The menu bar's titles, in order, each inside the bar on the screen.
    titles=$(awk -F'\t' '$2 == "menu bar" {d = $1; on = 1; next}
        on && $1 <= d {on = 0} on && $1 == d + 1 {print $3}' "$opened" | paste -sd'|')
    check "the menu bar holds Fichier, Edition, Paramètres, Options, A propos, Aide, Fenêtre (got $titles)" \
        [ "$titles" = "Fichier|Edition|Paramètres|Options|A propos|Aide|Fenêtre" ]
    read -r mx my mw mh <<<"$(awk -F'\t' '$2 == "menu bar" {print $5; exit}' "$opened")"
    outside=$(awk -F'\t' -v x="${mx:-0}" -v y="${my:-0}" -v w="${mw:-0}" -v h="${mh:-0}" '
        $2 == "menu bar" {d = $1; on = 1; next}
        on && $1 <= d {on = 0}
        on && $1 == d + 1 {
            split($5, r, " ")
            if (r[1] < x || r[2] < y || r[1] + r[3] > x + w || r[2] + r[4] > y + h) printf "%s (%s) ", $3, $5
        }' "$opened")
    check "every menu title lies inside the bar ($mx $my $mw $mh)${outside:+: not $outside}" [ -z "$outside" ]

    hovered="$WORK/hovered.txt"
    said=$(field "$hovered" "status bar" "Ligne d'état" 4)
    check "with the mouse on button 12, the status line says its hint (\"$said\")" \
        [ "$said" = "Informations Copyright et Version." ]
fi

sanitizer_report "$WORK/program.log"
if [ "$(failures)" -gt 0 ]; then
    echo "--- what the reader found (opened.txt)"
    cat "$opened" 2>/dev/null
    echo "--- program.log"
    tail -c 3000 "$WORK/program.log"
    echo "--- probe.log, session.log"
    tail -c 1500 "$WORK/probe.log" 2>/dev/null
    tail -c 1500 "$WORK/session.log" 2>/dev/null
fi
suite_totals a11y
