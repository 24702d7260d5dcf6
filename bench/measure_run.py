#!/usr/bin/python3
"""Runs a command and writes "wall-ms cpu-ms peak-kB" of it to a file.

Wall and processor (user + system) milliseconds, to the microsecond as the kernel accounts them for
the command's process and its children, and the largest resident set. /usr/bin/time reports
processor time in steps of 10 ms, too coarse for a run of a few milliseconds. The interpreter's own
start is not counted: only the command's process is measured.

Usage: measure_run.py OUT COMMAND [ARG...]  (the exit code is the command's)
"""
import os
import sys
import time

if len(sys.argv) < 3:
    sys.exit(__doc__)
out, argv = sys.argv[1], sys.argv[2:]
start = time.monotonic()
pid = os.posix_spawnp(argv[0], argv, os.environ)
_, status, usage = os.wait4(pid, 0)
wall_ms = (time.monotonic() - start) * 1000
with open(out, "w") as f:
    f.write(f"{wall_ms:.3f} {(usage.ru_utime + usage.ru_stime) * 1000:.3f} {usage.ru_maxrss}\n")
sys.exit(os.waitstatus_to_exitcode(status))
