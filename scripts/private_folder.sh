# Sourced by scripts/install.sh; the package's launcher
# (packaging/pinvelo-launcher.sh.in) holds the same function, since it runs
# where this file is not. tests/package/check_folder_modes.sh holds both to
# the same table.
#
# private_folder DIR: Pinvelo's own notes folder, made with its missing
# parents and readable by its owner alone (0700), and made so again when it
# is found open to others: on a machine whose homes others may read (older
# Debian, useradd's default), every local user could read every note. A
# link in its place leads to a folder the user chose for the notes, which is
# left as it is. False when no folder can be made there.
private_folder() {
    if [ -L "$1" ]; then
        [ -d "$1" ]
        return
    fi
    (umask 077 && mkdir -p "$1") 2>/dev/null
    [ -d "$1" ] || return 1
    case $(stat -c %a "$1" 2>/dev/null) in
        700) ;;
        *) chmod 700 "$1" 2>/dev/null || echo "pinvelo : le dossier des fiches « $1 » reste lisible par d'autres utilisateurs." >&2 ;;
    esac
    return 0
}
