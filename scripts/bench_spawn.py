#!/usr/bin/env python3
"""Starts a program for the benchmark, and tells what it cost once it ends.

Usage: bench_spawn.py OUT PROGRAM [ARGUMENT...]

Writes "PID LAUNCH_NS" to OUT.pid as soon as the program is started (the
wall clock just before it was), then waits for it and writes to OUT the
processor time it used, in nanoseconds: user and system, every thread it
ever had. The kernel's account of an ended process (wait4) holds the
threads that ended before it too, which a sum over the threads still alive
in /proc misses, and it is kept to the microsecond, where /proc/PID/stat
counts in ticks of 10 ms. The benchmark ends the program (SIGKILL) at the
moment it measures, so the time is the time used until then.
"""
import os
import sys
import time


def main():
    out, argv = sys.argv[1], sys.argv[2:]
    launch = time.time_ns()
    # posix_spawn runs no Python in the child: what the program is charged
    # with is its own.
    pid = os.posix_spawnp(argv[0], argv, os.environ)
    with open(out + ".pid", "w") as f:
        f.write(f"{pid} {launch}\n")
    _, _, usage = os.wait4(pid, 0)
    with open(out, "w") as f:
        f.write(f"{round((usage.ru_utime + usage.ru_stime) * 1e9)}\n")


if __name__ == "__main__":
    main()
