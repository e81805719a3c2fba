#!/usr/bin/env python3
"""Proves the order of the program's writes against a power cut.

Usage: check_write_order.py <pinvelo_write_order driver>

1. Records, with strace, the file-system calls the driver makes while the
   program's own code stores notes (save now, close, quit), writes the
   settings file, writes and removes journal entries and writes a rescue file.
2. Checks the record: the bytes of a published file are flushed before the
   rename that publishes it, its folder is flushed after the rename, and a
   removal happens only once what replaces it is on the disk.
3. Replays every prefix of the record on a model of the disk under the
   power-cut model below, and at every crash point checks that each file the
   program publishes is whole (one version it wrote, never empty, never
   partial), then starts the program again on that state (the driver's
   "recover") and checks that no text the program had made safe is lost.

The power-cut model (stated in docs/ARCHITECTURE.md): at a cut,
- bytes written to a file and not flushed (fsync) since may be lost, all of
  them (the file keeps what its last flush put on the disk) or, for a file
  that was changed since, the file may be left empty;
- a name operation (a file or folder made, a rename, a removal) not yet
  followed by a flush of its folder may be undone, independently of the
  others; a flush of a folder makes every earlier name operation in it stay.
A flush of a file or folder that returned makes what it covers stay.
"""

import hashlib
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

NOTE_A0 = "Note A, texte d'origine"
NOTE_B0 = "Note B, texte d'origine"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


# ---- the record -------------------------------------------------------------

LINE = re.compile(r"^(\d+)\s+(.*)$")
CALL = re.compile(r"^([a-z0-9_]+)\((.*)\)\s+=\s+(-?\d+)(<[^>]*>)?(.*)$")
UNFINISHED = re.compile(r"^([a-z0-9_]+)\((.*?)\s*<unfinished \.\.\.>$")
RESUMED = re.compile(r"^<\.\.\. ([a-z0-9_]+) resumed>(.*)\)\s+=\s+(-?\d+)(<[^>]*>)?(.*)$")


def split_args(text):
    """Splits strace's argument list at its top-level commas."""
    args, depth, current, quoted, escaped = [], 0, "", False, False
    for ch in text:
        if quoted:
            current += ch
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                quoted = False
            continue
        if ch == '"':
            quoted = True
        elif ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        elif ch == "," and depth == 0:
            args.append(current.strip())
            current = ""
            continue
        current += ch
    if current.strip():
        args.append(current.strip())
    return args


def unquote(arg):
    """The bytes of a quoted strace string printed with -xx."""
    match = re.match(r'^"(.*)"(\.\.\.)?$', arg, re.S)
    if not match:
        return None
    if match.group(2):
        fail("strace cut a string short: " + arg[:80])
    body = match.group(1)
    out = bytearray()
    i = 0
    while i < len(body):
        if body[i] == "\\":
            nxt = body[i + 1]
            if nxt == "x":
                out.append(int(body[i + 2:i + 4], 16))
                i += 4
                continue
            table = {"n": 10, "t": 9, "r": 13, "v": 11, "f": 12, '"': 34, "\\": 92}
            out.append(table[nxt])
            i += 2
            continue
        out.append(ord(body[i]))
        i += 1
    return bytes(out)


def fd_path(arg):
    """The path strace -y shows for a descriptor argument ("3</a/b>")."""
    match = re.match(r"^(-?\d+|AT_FDCWD)(?:<(.*)>)?$", arg)
    if not match:
        return None, None
    return match.group(1), match.group(2)


def read_record(path):
    """The completed calls, in the order they completed."""
    calls, pending = [], {}
    with open(path, encoding="latin-1") as f:
        for raw in f:
            raw = raw.rstrip("\n")
            m = LINE.match(raw)
            if not m:
                continue
            pid, rest = m.group(1), m.group(2)
            if rest.startswith("+++") or rest.startswith("---"):
                continue
            u = UNFINISHED.match(rest)
            if u:
                pending[pid] = (u.group(1), u.group(2))
                continue
            r = RESUMED.match(rest)
            if r:
                name, head = pending.pop(pid, (r.group(1), ""))
                tail = r.group(2)
                args_text = head + (", " if head and tail and not tail.startswith(",") else "") + tail.lstrip(", ")
                calls.append((name, split_args(args_text), int(r.group(3)), (r.group(4) or "")[1:-1]))
                continue
            c = CALL.match(rest)
            if c:
                calls.append((c.group(1), split_args(c.group(2)), int(c.group(3)), (c.group(4) or "")[1:-1]))
    return calls


# ---- the disk model ---------------------------------------------------------


class Inode:
    count = 0

    def __init__(self, data=b"", durable=b""):
        Inode.count += 1
        self.id = Inode.count
        self.data = bytearray(data)
        self.durable = bytes(durable)

    def dirty(self):
        return bytes(self.data) != self.durable


class Disk:
    """What the program sees (`now`) and what a cut leaves (`kept` plus the
    name operations still pending in each folder)."""

    def __init__(self, root):
        self.root = root
        self.now = {}  # path -> Inode, or "dir"
        for folder, dirs, files in os.walk(root):
            self.now[folder] = "dir"
            for name in files:
                with open(os.path.join(folder, name), "rb") as f:
                    data = f.read()
                self.now[os.path.join(folder, name)] = Inode(data, data)
        self.kept = dict(self.now)
        # Every inode a name ever held, and every content an inode held when
        # flushed: the whole versions a published name may show.
        self.names_of = {p: {n.id} for p, n in self.now.items() if isinstance(n, Inode)}
        self.flushed = {n.id: {n.durable} for n in self.now.values() if isinstance(n, Inode)}
        self.pending = []  # (folder, op) in order; op: ("set", path, node) / ("del", path)
        self.fds = {}  # fd -> [node, offset, path]
        self.cwd = None

    def inside(self, path):
        return path is not None and (path == self.root or path.startswith(self.root + "/"))

    def name_op(self, path, node):
        folder = os.path.dirname(path)
        if node is None:
            self.now.pop(path, None)
            # A folder removed takes nothing else here (none is removed).
            self.pending.append((folder, ("del", path)))
        else:
            self.now[path] = node
            if isinstance(node, Inode):
                self.names_of.setdefault(path, set()).add(node.id)
            self.pending.append((folder, ("set", path, node)))

    def versions(self, path):
        found = set()
        for i in self.names_of.get(path, ()):
            found |= self.flushed.get(i, set())
        return found

    def flush_folder(self, folder):
        still = []
        for f, op in self.pending:
            if f == folder:
                apply(self.kept, op)
            else:
                still.append((f, op))
        self.pending = still

    def crash_states(self):
        """Every name space a cut now may leave, as (label, {path: node})."""
        n = len(self.pending)
        if n <= 6:
            subsets = itertools.product([False, True], repeat=n)
        else:
            subsets = [tuple([False] * n), tuple([True] * n)]
            subsets += [tuple(j == i for j in range(n)) for i in range(n)]
            subsets += [tuple(j != i for j in range(n)) for i in range(n)]
        for chosen in subsets:
            names = dict(self.kept)
            for (folder, op), keep in zip(self.pending, chosen):
                if keep:
                    apply(names, op)
            # A name whose folder is gone is gone with it.
            names = {p: node for p, node in names.items() if p == self.root or reachable(names, p, self.root)}
            yield "".join("1" if c else "0" for c in chosen), names


def apply(names, op):
    if op[0] == "set":
        names[op[1]] = op[2]
    else:
        names.pop(op[1], None)


def reachable(names, path, root):
    parent = os.path.dirname(path)
    while parent != root:
        if names.get(parent) != "dir":
            return False
        parent = os.path.dirname(parent)
    return True


def absolute(disk, dirfd_arg, path_bytes):
    path = path_bytes.decode("utf-8", "surrogateescape")
    if path.startswith("/"):
        return os.path.normpath(path)
    base = None
    if dirfd_arg is not None:
        _, shown = fd_path(dirfd_arg)
        base = shown
    if base is None:
        base = disk.cwd
    return os.path.normpath(os.path.join(base, path))


# ---- the checks on the order ------------------------------------------------


class Order:
    """Checks each call as it comes: what is published was flushed first,
    its folder is flushed after, nothing is removed before its replacement is
    on the disk."""

    def __init__(self, disk):
        self.disk = disk
        self.faults = []
        self.unflushed_renames = {}  # folder -> [target] renamed since its last flush

    def before_rename(self, source, target, index):
        node = self.disk.now.get(source)
        if isinstance(node, Inode) and node.dirty():
            self.faults.append(f"call {index}: {target} published by a rename before its bytes were flushed")

    def after_rename(self, target):
        self.unflushed_renames.setdefault(os.path.dirname(target), []).append(target)

    def folder_flushed(self, folder):
        self.unflushed_renames.pop(folder, None)

    def before_unlink(self, path, index):
        """What a removal makes unneeded (a journal entry once its note is
        stored or rescued, a copy once stored under a number) lives in
        another folder: every file published there must be on the disk."""
        if os.path.basename(path).startswith("."):
            return  # a temporary or the lock: never what a user's text is in
        folder = os.path.dirname(path)
        for other, op in self.disk.pending:
            if other != folder and op[0] == "set" and isinstance(op[2], Inode) \
                    and not os.path.basename(op[1]).startswith("."):
                self.faults.append(f"call {index}: {self.short(path)} removed while {self.short(op[1])} "
                                   f"was not yet on the disk (its folder not flushed)")
        for p, node in self.disk.now.items():
            if isinstance(node, Inode) and node.dirty() and not os.path.basename(p).startswith(".") \
                    and os.path.dirname(p) != folder:
                self.faults.append(f"call {index}: {self.short(path)} removed while the bytes of "
                                   f"{self.short(p)} were not flushed")

    def short(self, path):
        return os.path.relpath(path, self.disk.root)

    def at_end(self):
        for folder, targets in self.unflushed_renames.items():
            self.faults.append(f"at the end: {', '.join(targets)} renamed, folder {folder} never flushed")


# ---- replaying the record ---------------------------------------------------


def replay(calls, disk, order, on_point):
    """Applies the calls to the model one by one and calls on_point(index,
    disk, marks) before each call that changes the disk, and once at the
    end."""
    marks = []
    for index, (name, args, ret, ret_path) in enumerate(calls):
        if ret < 0:
            continue
        if name == "chdir":
            disk.cwd = absolute(disk, None, unquote(args[0]))
            continue
        if name in ("write", "pwrite64"):
            fd, shown = fd_path(args[0])
            data = unquote(args[1])
            if fd == "1" and data is not None and data.startswith(b"@@"):
                marks.append((index, data.decode("utf-8").strip()))
                continue
            entry = disk.fds.get(fd)
            if entry is None or ret <= 0:
                continue
            on_point(index, disk, marks)
            node, offset = entry[0], entry[1]
            if name == "pwrite64":
                offset = int(args[3])
            node.data[offset:offset + ret] = data[:ret]
            if name == "write":
                entry[1] = offset + ret
            continue
        if name in ("openat", "open", "creat"):
            path = absolute(disk, args[0] if name == "openat" else None,
                            unquote(args[1] if name == "openat" else args[0]))
            flags = args[2] if name == "openat" else (args[1] if name == "open" else "O_CREAT|O_TRUNC")
            if not disk.inside(path) or ret < 0:
                continue
            if "O_DIRECTORY" in flags or disk.now.get(path) == "dir":
                disk.fds[str(ret)] = ["dir", 0, path]
                continue
            node = disk.now.get(path)
            if node is None:
                if "O_CREAT" not in flags:
                    continue
                on_point(index, disk, marks)
                node = Inode()
                disk.name_op(path, node)
            elif "O_TRUNC" in flags and node.data:
                on_point(index, disk, marks)
                node.data = bytearray()
            disk.fds[str(ret)] = [node, 0, path]
            continue
        if name == "close":
            disk.fds.pop(fd_path(args[0])[0], None)
            continue
        if name in ("ftruncate",):
            entry = disk.fds.get(fd_path(args[0])[0])
            if entry and isinstance(entry[0], Inode):
                on_point(index, disk, marks)
                del entry[0].data[int(args[1]):]
            continue
        if name in ("fsync", "fdatasync"):
            entry = disk.fds.get(fd_path(args[0])[0])
            if entry is None:
                continue
            if entry[0] == "dir":
                disk.flush_folder(entry[2])
                order.folder_flushed(entry[2])
            else:
                entry[0].durable = bytes(entry[0].data)
                disk.flushed.setdefault(entry[0].id, set()).add(entry[0].durable)
            continue
        if name in ("rename", "renameat", "renameat2"):
            if name == "rename":
                source, target = absolute(disk, None, unquote(args[0])), absolute(disk, None, unquote(args[1]))
            else:
                source = absolute(disk, args[0], unquote(args[1]))
                target = absolute(disk, args[2], unquote(args[3]))
            if not disk.inside(source) and not disk.inside(target):
                continue
            on_point(index, disk, marks)
            order.before_rename(source, target, index)
            node = disk.now.get(source)
            disk.name_op(source, None)
            disk.name_op(target, node)
            order.after_rename(target)
            continue
        if name in ("unlink", "unlinkat", "rmdir"):
            if name == "unlinkat":
                path = absolute(disk, args[0], unquote(args[1]))
            else:
                path = absolute(disk, None, unquote(args[0]))
            if not disk.inside(path):
                continue
            on_point(index, disk, marks)
            order.before_unlink(path, index)
            disk.name_op(path, None)
            continue
        if name in ("mkdir", "mkdirat"):
            path = absolute(disk, args[0] if name == "mkdirat" else None,
                            unquote(args[1] if name == "mkdirat" else args[0]))
            if not disk.inside(path):
                continue
            on_point(index, disk, marks)
            disk.name_op(path, "dir")
            continue
    on_point(len(calls), disk, marks)
    order.at_end()
    return marks


# ---- what the user must find after a cut ------------------------------------


def main():
    if len(sys.argv) != 2:
        fail("usage: check_write_order.py <pinvelo_write_order>")
    driver = os.path.abspath(sys.argv[1])
    strace = shutil.which("strace")
    if not strace:
        fail("strace is not installed (scripts/deps.sh test installs it): the order of writes cannot be proved")
    probe = subprocess.run([strace, "-o", os.devnull, "true"], capture_output=True, text=True)
    if probe.returncode != 0:
        fail("strace cannot trace here (" + probe.stderr.strip() + "): the order of writes cannot be proved")

    work = os.path.realpath(tempfile.mkdtemp(prefix="pinvelo-write-order-"))
    try:
        run(driver, strace, work)
    finally:
        if not os.environ.get("WRITE_ORDER_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


def encode_note(text):
    return (text.replace("\n", "\r\n") if "\r\n" not in text else text).encode("cp1252")


def make_folder(notes):
    os.makedirs(notes)
    with open(os.path.join(notes, "PINVL1.TXT"), "wb") as f:
        f.write(encode_note(NOTE_A0) + b"\r\n")
    with open(os.path.join(notes, "PINVL2.TXT"), "wb") as f:
        f.write(encode_note(NOTE_B0) + b"\r\n")
    # Read-only: its store at the quit fails, and it is rescued.
    os.chmod(os.path.join(notes, "PINVL2.TXT"), 0o444)


def run(driver, strace, work):
    notes = os.path.join(work, "notes")
    make_folder(notes)
    log = os.path.join(work, "trace.log")
    traced = subprocess.run(
        [strace, "-f", "-qq", "-y", "-xx", "-s", "100000000", "-o", log,
         "-e", "trace=openat,open,creat,write,pwrite64,close,fsync,fdatasync,ftruncate,"
               "rename,renameat,renameat2,unlink,unlinkat,rmdir,mkdir,mkdirat,chdir",
         driver, "run", notes],
        cwd=work, capture_output=True, text=True, timeout=600,
        # The leak checker does not run under a tracer.
        env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    if traced.returncode != 0:
        fail(f"the driver failed ({traced.returncode}):\n{traced.stdout}\n{traced.stderr}")
    calls = read_record(log)

    # The model starts from the folder as the checker made it.
    start = os.path.join(work, "start")
    make_folder(os.path.join(start, "notes"))
    disk = Disk(os.path.join(start, "notes"))
    disk.root = notes
    disk.now = {p.replace(disk_root(start), notes, 1): n for p, n in disk.now.items()}
    disk.kept = dict(disk.now)
    disk.names_of = {p.replace(disk_root(start), notes, 1): n for p, n in disk.names_of.items()}
    disk.cwd = work
    order = Order(disk)

    states = {}  # content hash -> the first cut that leaves it, and what must survive it
    points = []
    cuts = [0]

    def on_point(index, d, marks):
        points.append(index)
        safe = safe_texts(marks)
        for label, names in d.crash_states():
            for torn in (False, True):
                cuts[0] += 1
                files = {}
                for p, node in names.items():
                    if node == "dir":
                        files[p] = None
                    elif isinstance(node, Inode):
                        files[p] = b"" if (torn and node.dirty()) else node.durable
                key = hashlib.sha256(repr(sorted(files.items())).encode()).hexdigest()
                state = states.setdefault(key, {"files": files, "cases": {}})
                if safe not in state["cases"]:
                    undone = [f"{op[0]} {os.path.relpath(op[1], d.root)}"
                              for (f, op), c in zip(d.pending, label) if c == "0"]
                    state["cases"][safe] = (index, undone, torn)

    marks = replay(calls, disk, order, on_point)
    if not marks or marks[-1][1] != "@@STEP ended":
        fail("the driver's record does not reach its end")

    faults = list(order.faults)
    faults += check_states(driver, notes, states, disk)
    print(f"calls recorded: {len(calls)}; crash points (before each call that changes the disk, and at "
          f"the end): {len(points)}; states a cut may leave there: {cuts[0]}; distinct ones, each started "
          f"again: {len(states)}")
    if faults:
        for f in faults[:40]:
            print("FAULT: " + f, file=sys.stderr)
        fail(f"{len(faults)} fault(s) in the order of writes")
    print("the order of writes holds at every crash point")


def disk_root(start):
    return os.path.join(start, "notes")


def safe_texts(marks):
    """For each note, the last text the program had made safe: its first
    text until then."""
    safe = {"A": NOTE_A0, "B": NOTE_B0}
    for _, mark in marks:
        parts = mark.split(" ")
        if parts[0] == "@@SAFE":
            safe[parts[1]] = bytes.fromhex(parts[2]).decode("utf-8") if len(parts) > 2 else ""
    return tuple(sorted(safe.items()))


def check_states(driver, notes, states, disk):
    faults = []
    recover = subprocess.Popen([driver, "recover", notes], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    try:
        for key, state in states.items():
            first = min(state["cases"].values())
            faults += whole_files(state["files"], disk, notes, describe_cut(*first))
            lay_out(notes, state["files"])
            recover.stdin.write("start\n")
            recover.stdin.flush()
            line = recover.stdout.readline()
            if not line:
                fail("the recovering program died:\n" + recover.stderr.read())
            seen = json.loads(line)
            texts = [bytes.fromhex(t).decode("utf-8") for t in seen["windows"]]
            rescued = [bytes.fromhex(t).decode("utf-8") for t in seen["rescued"]]
            for safe, case in state["cases"].items():
                for note, text in safe:
                    if text in texts or text + "\r\n" in rescued:
                        continue
                    faults.append(f"{describe_cut(*case)}: note {note} lost its text {text!r}; the next start "
                                  f"shows {texts!r}, rescued {rescued!r}; the folder held "
                                  f"{sorted(os.path.relpath(p, notes) for p in state['files'])}")
    finally:
        recover.stdin.close()
        recover.wait(timeout=120)
    return faults


def describe_cut(point, undone, torn):
    return f"cut before call {point} (undone: {', '.join(undone) or 'nothing'}" \
           f"{'; unflushed files emptied' if torn else ''})"


def whole_files(files, disk, notes, where):
    """Each published file holds one whole version the program wrote."""
    faults = []
    for path, data in files.items():
        if data is None:
            continue
        name = os.path.basename(path)
        published = name.upper().startswith("PINVL") or name.endswith(".ini") or name.endswith(".entry") \
            or (name.endswith(".txt") and "/." in path[len(notes):])
        if not published or name.startswith("."):
            continue
        if data == b"" or data not in disk.versions(path):
            faults.append(f"{where}: {path[len(notes) + 1:]} holds {len(data)} bytes that are no whole version")
    return faults


def lay_out(notes, files):
    """Puts a state on the real folder, in the paths the program knows."""
    for entry in os.listdir(notes):
        full = os.path.join(notes, entry)
        if os.path.isdir(full) and not os.path.islink(full):
            shutil.rmtree(full)
        else:
            os.chmod(full, 0o644)
            os.remove(full)
    for path in sorted(p for p, d in files.items() if d is None):
        os.makedirs(path, mode=0o700, exist_ok=True)
    for path, data in files.items():
        if data is None or path.endswith(".lck"):
            continue
        os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        if os.path.basename(path).upper() == "PINVL2.TXT":
            os.chmod(path, 0o444)


if __name__ == "__main__":
    main()
