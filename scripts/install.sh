#!/usr/bin/env bash
# Builds Pinvelo and installs it for the current user:
#   ~/.local/share/pinvelo/pinvelo       the program, its help file, and later
#                                        its notes (PINVL*.TXT) and pinvelo.INI
#   ~/.local/bin/pinvelo                 a link to the program
#   ~/.local/share/applications/         the menu entry
#   ~/.local/share/icons/hicolor/        the icons
#   ~/.config/autostart/                 with --autostart: reopen the notes at login
# The program keeps its notes beside itself, so installing again replaces the
# program and the help file only and never touches the notes or the settings.
#
# Usage: scripts/install.sh [--autostart] [--no-start]
# PINVELO_BUILD_DIR chooses the build folder (default: build).
set -euo pipefail

usage() {
    echo "usage: $0 [--autostart] [--no-start]" >&2
    echo "  --autostart  reopen the notes at login (only when there are notes)" >&2
    echo "  --no-start   do not start the program after installing" >&2
}

autostart=0
start=1
for arg in "$@"; do
    case "$arg" in
        --autostart) autostart=1 ;;
        --no-start) start=0 ;;
        -h|--help) usage; exit 0 ;;
        *) usage; exit 2 ;;
    esac
done

if [ -z "${HOME:-}" ] || [ ! -d "$HOME" ]; then
    echo "install.sh: HOME is not set to an existing folder" >&2
    exit 1
fi

src="$(cd "$(dirname "$0")/.." && pwd)"
build="${PINVELO_BUILD_DIR:-$src/build}"
case "$build" in /*) ;; *) build="$src/$build" ;; esac

appdir="$HOME/.local/share/pinvelo"
bindir="$HOME/.local/bin"
appsdir="$HOME/.local/share/applications"
iconsdir="$HOME/.local/share/icons/hicolor"
autostartdir="$HOME/.config/autostart"
exe="$appdir/pinvelo"

"$src/scripts/deps.sh" run

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPINVELO_SANITIZE=OFF
cmake --build "$build" -j"$(nproc)" --target pinvelo

# The notes folder first, so that nothing is ever written there while it is
# open to others.
. "$src/scripts/private_folder.sh"
if ! private_folder "$appdir"; then
    echo "install.sh: cannot make the notes folder $appdir" >&2
    exit 1
fi
mkdir -p "$bindir" "$appsdir"

# The program, its help file and the icons. A running copy keeps its old
# file: the install replaces files, it does not write into them.
cmake --install "$build" --prefix "$HOME/.local" >/dev/null

# The program finds its folder through the link, so the notes stay in $appdir.
ln -sfn "$exe" "$bindir/pinvelo"

# The menu entry, and the login entry when asked, naming the installed
# program (scripts/desktop_entry.sh).
. "$src/scripts/desktop_entry.sh"
write_entry "$src/resources/pinvelo.desktop" "$appsdir/pinvelo.desktop" "$exe"
if [ "$autostart" -eq 1 ]; then
    mkdir -p "$autostartdir"
    write_entry "$src/resources/pinvelo-autostart.desktop" "$autostartdir/pinvelo.desktop" "$exe"
fi

# A stale icon cache would hide the new icons, but creating one where there
# was none would hide the icons other programs add later: refresh it only.
if [ -f "$iconsdir/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -t -f "$iconsdir" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$appsdir" >/dev/null 2>&1 || true
fi

echo "Pinvelo est installé dans $appdir"
echo "  lanceur : $bindir/pinvelo"
echo "  menu    : $appsdir/pinvelo.desktop"
if [ "$autostart" -eq 1 ]; then
    echo "  session : $autostartdir/pinvelo.desktop (les fiches se rouvrent à la connexion)"
elif [ -e "$autostartdir/pinvelo.desktop" ]; then
    echo "  session : $autostartdir/pinvelo.desktop (déjà présent, laissé tel quel)"
fi
case ":${PATH:-}:" in
    *":$bindir:"*) ;;
    *) echo "Note : $bindir n'est pas dans PATH ; ajoutez-le pour lancer « pinvelo » depuis un terminal." ;;
esac

if [ "$start" -eq 1 ]; then
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "Pas d'affichage graphique : Pinvelo n'est pas lancé."
    else
        # Detached, so that closing this terminal leaves the notes open.
        setsid "$exe" </dev/null >/dev/null 2>&1 &
        echo "Pinvelo est lancé."
    fi
fi
