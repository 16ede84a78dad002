#!/usr/bin/env python3
"""tools/wine-run ARCH --check, which decides whether a Windows build's tests run: with stand-in
Wine loaders of every kind it must tell runnable from not, on one line, and on this machine it must
agree with its own exit status.

Usage: wine_run_check_test.py WINE_RUN
"""

import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

# A loader that answers --version as Wine does, and does what the case says with everything else
# (wineboot, reg, cmd). Its wineboot makes the folder a prefix has.
LOADER = """#!/bin/sh
case $1 in
    --version) echo wine-8.0; exit 0 ;;
    wineboot) mkdir -p "$WINEPREFIX/drive_c/windows/Fonts" ;;
esac
{program}
"""
# An i386 program header this kernel does not take as one it can run, like a 32-bit loader on a
# kernel without 32-bit support.
FOREIGN_ELF = b"\x7fELF\x01\x01\x01" + bytes(9) + b"\x02\x00\xff\xff" + bytes(32)

# name, the loader (None: none there; bytes: that file; text: a script), ARCH, what --check prints
# (None: nothing and status 0; text: a line that starts so, and status 1)
CASES = [
    ("no loader", None, "win64", "/nonexistent/wine64 is not installed (Debian package wine64)"),
    ("a kernel without 32-bit programs", FOREIGN_ELF, "win32",
     "this kernel cannot run 32-bit programs ("),
    ("an emulator whose Wine hangs", LOADER.format(program="exec sleep 600"), "win32",
     "a 32-bit Wine process (cmd /c exit) did not end within 3 seconds"),
    ("an emulator whose Wine fails", LOADER.format(
        program='[ "$1" != cmd ] || { echo "err: no server" >&2; exit 5; }'), "win32",
     "a 32-bit Wine process (cmd /c exit) failed with status 5: err: no server"),
    ("a working Wine", LOADER.format(program="exit 0"), "win64", None),
]


def check_once(wine_run, arch, env):
    done = subprocess.run([wine_run, arch, "--check"], env=env, capture_output=True, text=True,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr


def stand_in_case(wine_run, work, loader, arch, expected):
    path = "/nonexistent/wine64"
    if loader is not None:
        path = os.path.join(work, "wine")
        with open(path, "wb" if isinstance(loader, bytes) else "w") as f:
            f.write(loader)
        os.chmod(path, stat.S_IRWXU)
    env = dict(os.environ, WINELOADER=path, WINESERVER="true", WINE_RUN_CHECK_SECONDS="3",
               WINEPREFIX=os.path.join(work, "prefix"))
    status, out, err = check_once(wine_run, arch, env)
    if expected is None:
        if status != 0 or out:
            raise Failed(f"status {status}, printed {out!r} {err!r}")
    elif status != 1 or not out.startswith(expected) or out.count("\n") != 1:
        raise Failed(f"status {status}, printed {out!r} {err!r}; expected {expected!r}")


def this_machine(wine_run):
    """Whatever this machine is, 32-bit Wine is judged in one line or none, as the status says."""
    status, out, err = check_once(wine_run, "win32", dict(os.environ))
    if not ((status == 0 and out == "") or (status == 1 and out.count("\n") == 1)):
        raise Failed(f"status {status}, printed {out!r} {err!r}")
    print(f"  here: {out.strip() or 'runs 32-bit Windows programs'}")


def main():
    wine_run = os.path.abspath(sys.argv[1])
    cases = [(name, lambda work, case=case: stand_in_case(wine_run, work, *case))
             for name, *case in CASES]
    cases.append(("this machine", lambda work: this_machine(wine_run)))
    return run_cases(cases, "quarvel-wine-check-")

if __name__ == "__main__":
    sys.exit(main())
