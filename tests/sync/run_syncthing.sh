#!/usr/bin/env bash
# The notes on two machines, with the real synchronising engine: two
# Syncthing instances on the loopback address only (homes of their own, no
# discovery, no relays, no global announce, no NAT, no usage reports, no
# upgrades, the GUI on 127.0.0.1), which know each other from this script
# alone, keep two program folders in step, each with a running copy of the
# program, on a private X server. Every daemon is stopped at the end.
#
#   bash tests/sync/run_syncthing.sh build-test/pinvelo [two_machines]
#
# It proves: a note written in copy A appears in running copy B; a note
# edited on both sides at once ends with both texts kept; nothing is lost.
set -u
. "$(dirname "$0")/../lib/harness.sh" || exit 1

# The ports of the two instances: listen and GUI, on 127.0.0.1 only.
ST_PORT_A=${ST_PORT_A:-22711}
ST_PORT_B=${ST_PORT_B:-22712}
GUI_PORT_A=${GUI_PORT_A:-28711}
GUI_PORT_B=${GUI_PORT_B:-28712}
EXTRA_LOGS="syncthing-a.log syncthing-b.log"

# st_home NAME: a fresh home (keys and config) for one instance; prints its
# device ID.
st_home() {
    local home="$WORK/st-$1"
    mkdir -p "$home"
    STNODEFAULTFOLDER=1 timeout 60 syncthing generate --home="$home" --no-default-folder --skip-port-probing \
        >"$home/generate.log" 2>&1 || return 1
    sed -n 's/.*Device ID: *\([A-Z0-9-]*\).*/\1/p' "$home/generate.log" | head -n1
}

# st_config HOME OWN_ID OWN_PORT GUI_PORT PEER_ID PEER_PORT FOLDER: writes the
# instance's whole configuration: the loopback only, and one folder shared
# with the peer.
st_config() {
    python3 - "$@" <<'PY'
import sys, xml.etree.ElementTree as ET
home, own, port, gui, peer, peerport, folder = sys.argv[1:]
path = home + "/config.xml"
tree = ET.parse(path)
root = tree.getroot()
opts = root.find("options")
def setopt(name, value):
    for e in opts.findall(name):
        opts.remove(e)
    e = ET.SubElement(opts, name)
    e.text = value
setopt("listenAddress", "tcp://127.0.0.1:" + port)
setopt("globalAnnounceEnabled", "false")
setopt("localAnnounceEnabled", "false")
setopt("relaysEnabled", "false")
setopt("natEnabled", "false")
setopt("urAccepted", "-1")
setopt("autoUpgradeIntervalH", "0")
setopt("crashReportingEnabled", "false")
setopt("startBrowser", "false")
setopt("reconnectionIntervalS", "1")
setopt("stunServer", "")
root.find("gui").find("address").text = "127.0.0.1:" + gui
for e in root.findall("folder"):
    root.remove(e)
dev = ET.SubElement(root, "device", id=peer, name="peer", compression="metadata", introducer="false")
ET.SubElement(dev, "address").text = "tcp://127.0.0.1:" + peerport
ET.SubElement(dev, "autoAcceptFolders").text = "false"
f = ET.Element("folder", id="pinvelo-notes", label="notes", path=folder, type="sendreceive",
               rescanIntervalS="2", fsWatcherEnabled="true", fsWatcherDelayS="1", ignorePerms="false")
ET.SubElement(f, "device", id=own)
ET.SubElement(f, "device", id=peer)
ET.SubElement(f, "maxConflicts").text = "-1"
root.insert(2, f)
tree.write(path)
PY
}

# st_start NAME HOME: runs one instance, remembered for the clean-up.
st_start() {
    STNOUPGRADE=1 STNODEFAULTFOLDER=1 syncthing serve --home="$2" --no-browser --no-restart --no-upgrade \
        --gui-address="http://127.0.0.1:$3" >>"$SCENARIO_DIR/syncthing-$1.log" 2>&1 &
    remember_pid $!
    echo $!
}

# st_connected HOME GUI_PORT: true once the instance sees its peer.
st_connected() {
    local key
    key=$(sed -n 's:.*<apikey>\(.*\)</apikey>.*:\1:p' "$1/config.xml")
    curl -s -m 2 -H "X-API-Key: $key" "http://127.0.0.1:$2/rest/system/connections" 2>/dev/null |
        python3 -c 'import sys, json; c = json.load(sys.stdin)["connections"]; sys.exit(0 if any(v.get("connected") for v in c.values()) else 1)' 2>/dev/null
}

# The lines a user puts in .stignore, as the README gives them, and the
# program itself (a copy of it stands in each folder here).
write_stignore() {
    printf '%s\n' '.pinvelo.lock' '.*.tmp' '/pinvelo' >"$1/.stignore"
}

# all_texts: every note file's text in both folders, conflict copies too.
all_texts() { cat "$1"/PINVL*.TXT "$2"/PINVL*.TXT "$1"/pinvl*.txt "$2"/pinvl*.txt 2>/dev/null | tr -d '\r'; }

has_text() { all_texts "$1" "$2" | grep -qF "$3"; }

# type_and_store WINDOW TEXT: types at the end of the note and stores it at
# once (Ctrl+F3).
type_and_store() {
    activate "$1"
    keys ctrl+End
    typetext "$2"
    keys ctrl+F3
}

scenario_two_machines() {
    local a b id_a id_b win_a win_b1 st_a st_b t0
    t0=$SECONDS
    a=$(new_app_dir A)
    b=$(new_app_dir B)
    write_stignore "$a"
    write_stignore "$b"
    id_a=$(st_home a) && id_b=$(st_home b) || { fail "syncthing generate failed"; return; }
    st_config "$WORK/st-a" "$id_a" "$ST_PORT_A" "$GUI_PORT_A" "$id_b" "$ST_PORT_B" "$a"
    st_config "$WORK/st-b" "$id_b" "$ST_PORT_B" "$GUI_PORT_B" "$id_a" "$ST_PORT_A" "$b"
    st_a=$(st_start a "$WORK/st-a" "$GUI_PORT_A")
    st_b=$(st_start b "$WORK/st-b" "$GUI_PORT_B")
    check "the two instances connect over the loopback" \
        wait_until 60 st_connected "$WORK/st-a" "$GUI_PORT_A"
    check "instance A listens on 127.0.0.1 only" \
        eval '! ss -ltnp 2>/dev/null | grep "pid=$st_a," | grep -vqE "127\.0\.0\.1:"'

    launch_prog "$a"
    local prog_a=$PID
    launch_prog "$b"
    local prog_b=$PID
    win_a=$(wait_window "$prog_a" '^pinvelo 1$' 20) || { fail "copy A showed no window"; return; }
    wait_window "$prog_b" '^pinvelo 1$' 20 >/dev/null || { fail "copy B showed no window"; return; }

    # A note written in copy A appears in running copy B.
    type_and_store "$win_a" "ecrit sur A"
    check "copy A stored its note (PINVL1.TXT: $(bytes_of "$a/PINVL1.TXT"))" \
        wait_until 10 grep -q "ecrit sur A" "$a/PINVL1.TXT"
    if win_b1=$(wait_window "$prog_b" 'PINVL1\.TXT$' 60); then
        pass "the note written in A opened in running copy B ($(caption "$win_b1"))"
    else
        fail "no window of B shows PINVL1.TXT (windows: $(captions_of "$prog_b"); B's folder: $(ls "$b"))"
        return
    fi

    # The same note edited on both sides at once.
    activate "$win_a"
    keys ctrl+End
    typetext " plus A"
    activate "$win_b1"
    keys ctrl+End
    typetext " plus B"
    keys ctrl+F3
    activate "$win_a"
    keys ctrl+F3
    # A box may tell that both texts were kept: answer it.
    sleep 4
    local w
    for w in $(windows_of "$prog_a" '^pinvelo$') $(windows_of "$prog_b" '^pinvelo$'); do
        activate "$w"
        keys Return
    done
    check "both texts are kept (A's and B's edits are in the notes)" \
        wait_until 60 eval 'has_text "$a" "$b" "ecrit sur A plus A" && has_text "$a" "$b" "ecrit sur A plus B"'

    # Nothing lost at the end either: both copies quit storing everything,
    # the engine settles, and each folder holds both texts.
    stop_prog "$prog_a"
    stop_prog "$prog_b"
    check "after both copies ended and the engine settled, folder A holds both texts" \
        wait_until 60 eval 'all_texts "$a" /dev/null | grep -qF "plus A" && all_texts "$a" /dev/null | grep -qF "plus B"'
    check "and folder B too" \
        wait_until 60 eval 'all_texts "$b" /dev/null | grep -qF "plus A" && all_texts "$b" /dev/null | grep -qF "plus B"'
    echo "    folder A: $(cd "$a" && ls -A | tr '\n' ' ')"
    echo "    folder B: $(cd "$b" && ls -A | tr '\n' ' ')"
    echo "    two_machines took $((SECONDS - t0)) s"
}

ALL_SCENARIOS=(two_machines)
limit_of() { echo 240; }

scenario_mode "$@"

suite_args "$@"
exit_if_missing "$(tools_missing Xvfb openbox xdotool syncthing curl python3 ss timeout)"

started=$SECONDS
suite_work sync

cleanup() {
    end_remembered KILL
    display_stop
    remove_work "${SYNC_KEEP:-0}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

suite_display_x 77 86
display_start_wm "$WORK"
echo "display $DISPLAY, openbox $WM_PID, work $WORK"

run_scenarios
suite_totals sync
