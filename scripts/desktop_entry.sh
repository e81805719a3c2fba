# Writing the desktop entries of a source install (scripts/install.sh), in a
# file of its own so that tests/package/check_desktop_entry.sh runs the same
# code. Sourced, not run:
#
#   . scripts/desktop_entry.sh
#   write_entry TEMPLATE DEST EXE

# exec_path PATH: the program's path as the first word of an Exec value:
# quoted when the path needs it, with the escapes of the quoted form and
# then those of a string value.
exec_path() {
    local p="$1"
    case "$p" in
        *[[:space:]\"\'\\\`\$\<\>\~\|\&\;\*\?\#\(\)]*)
            p="${p//\\/\\\\}"; p="${p//\"/\\\"}"; p="${p//\`/\\\`}"; p="${p//\$/\\\$}"
            p="\"$p\""
            p="${p//\\/\\\\}"
            ;;
    esac
    printf '%s' "$p"
}

# write_entry TEMPLATE DEST EXE: DEST from TEMPLATE with the program of every
# Exec line (the entry's own and each action's, "Exec=pinvelo ...") made the
# installed EXE, and the arguments the template gives it kept (--new-note,
# --show, /D); replaced by rename, as the program is.
write_entry() {
    local template="$1" dest="$2" exe="$3"
    local line
    {
        while IFS= read -r line || [ -n "$line" ]; do
            case "$line" in
                "Exec=pinvelo" | "Exec=pinvelo "*)
                    printf 'Exec=%s%s\n' "$(exec_path "$exe")" "${line#Exec=pinvelo}" ;;
                *) printf '%s\n' "$line" ;;
            esac
        done <"$template"
    } >"$dest.new" || return 1
    chmod 644 "$dest.new"
    mv -f "$dest.new" "$dest"
}
