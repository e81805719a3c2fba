#!/usr/bin/env python3
"""Prints what a screen reader finds of one running program over the
accessibility bus: one line per object, its depth, role, name, description
and screen extents (x y w h), tab-separated.

Usage: atspi_tree.py PID [SECONDS]
Waits (at most SECONDS, 20 by default) until the program has registered
with the accessibility registry and shows a menu bar, then walks its
tree. Exit codes: 0 printed, 1 the bus or the program never showed up.
"""
import sys
import time

import dbus

ATSPI = "org.a11y.atspi"
ACCESSIBLE = ATSPI + ".Accessible"
COMPONENT = ATSPI + ".Component"
ROOT = "/org/a11y/atspi/accessible/root"
MAX_DEPTH = 12
MAX_NODES = 2000
CALL_TIMEOUT = 5  # seconds for one call on the bus


def flat(text):
    """A text on one line of the output."""
    return text.replace("\t", " ").replace("\n", " ")


def a11y_bus():
    session = dbus.SessionBus()
    launcher = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    address = launcher.GetAddress(dbus_interface="org.a11y.Bus", timeout=CALL_TIMEOUT)
    return dbus.bus.BusConnection(str(address))


def call(bus, name, path, iface, method, *args):
    obj = bus.get_object(name, path, introspect=False)
    return getattr(obj, method)(*args, dbus_interface=iface, timeout=CALL_TIMEOUT)


def prop(bus, name, path, iface, what):
    obj = bus.get_object(name, path, introspect=False)
    return obj.Get(iface, what, dbus_interface="org.freedesktop.DBus.Properties", timeout=CALL_TIMEOUT)


def program_root(bus, pid):
    """The (bus name, path) of the program's application object, or None."""
    for name, path in call(bus, ATSPI + ".Registry", ROOT, ACCESSIBLE, "GetChildren"):
        try:
            owner_pid = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "GetConnectionUnixProcessID", name)
        except dbus.DBusException:
            continue
        if owner_pid == pid:
            return str(name), str(path)
    return None


def walk(bus, owner, path):
    """Yields (depth, role, name, description, extents) for every object
    under path, depth first, in the order of the children."""
    stack = [(0, owner, path)]
    seen = 0
    while stack and seen < MAX_NODES:
        depth, name, here = stack.pop()
        seen += 1
        role = str(call(bus, name, here, ACCESSIBLE, "GetRoleName"))
        label = str(prop(bus, name, here, ACCESSIBLE, "Name"))
        description = str(prop(bus, name, here, ACCESSIBLE, "Description"))
        try:
            extents = tuple(int(v) for v in call(bus, name, here, COMPONENT, "GetExtents", dbus.UInt32(0)))
        except dbus.DBusException:
            extents = None
        yield depth, role, label, description, extents
        if depth >= MAX_DEPTH:
            continue
        children = call(bus, name, here, ACCESSIBLE, "GetChildren")
        for child_name, child_path in reversed(list(children)):
            stack.append((depth + 1, str(child_name), str(child_path)))


def main():
    pid = int(sys.argv[1])
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    deadline = time.monotonic() + limit
    bus = None
    last_error = "the program did not register"
    while time.monotonic() < deadline:
        try:
            # The bus comes up with its launcher, maybe after this script.
            if bus is None:
                bus = a11y_bus()
            root = program_root(bus, pid)
            if root:
                lines = list(walk(bus, *root))
                # A window's tree is there once it is shown: wait for its menu bar.
                if any(line[1] == "menu bar" for line in lines):
                    for depth, role, label, description, extents in lines:
                        where = " ".join(map(str, extents)) if extents else "-"
                        print("\t".join((str(depth), role, flat(label), flat(description), where)))
                    return 0
                last_error = "registered, but no menu bar yet (%d objects)" % len(lines)
        except dbus.DBusException as e:
            last_error = str(e)
        time.sleep(0.5)
    print("gave up after %.0f s: %s" % (limit, last_error), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
