#!/usr/bin/env python3
"""tools/wine-run with stand-in Wine loaders of every kind, the same for either architecture.

--check, which decides whether a Windows build's tests run, must tell runnable from not, on one
line, and on this machine it must agree with its own exit status. A program's run must end for the
caller when the program ends, whatever it leaves running, with its output and exit status; and a
Wine that cannot start, a prefix left locked, a wineserver of another Wine version and a run past
its time limit must each end it with one line that says so.

Usage: wine_run_test.py WINE_RUN
"""

import os
import signal
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

# A loader that answers --version as Wine does, makes the folder a prefix has with wineboot, and
# does what the case says with everything else (cmd, the program).
LOADER = """#!/bin/sh
case $1 in
    --version) echo wine-8.0; exit 0 ;;
    wineboot) mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"; exit 0 ;;
    reg) exit 0 ;;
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
     "a 32-bit Wine process (cmd /c exit) did not end within 10 seconds"),
    ("an emulator whose Wine fails", LOADER.format(
        program='[ "$1" != cmd ] || { echo "err: no server" >&2; exit 5; }'), "win32",
     "a 32-bit Wine process (cmd /c exit) failed with status 5: err: no server"),
    ("a working Wine", LOADER.format(program="exit 0"), "win64", None),
]


def check_once(wine_run, arch, env):
    done = subprocess.run([wine_run, arch, "--check"], env=env, capture_output=True, text=True,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr


def stand_in(work, loader, **settings):
    """The environment of a run with this loader (None: none there) in a prefix of the folder."""
    path = "/nonexistent/wine64"
    if loader is not None:
        path = os.path.join(work, "wine")
        with open(path, "wb" if isinstance(loader, bytes) else "w") as f:
            f.write(loader)
        os.chmod(path, stat.S_IRWXU)
    return dict(os.environ, WINELOADER=path, WINESERVER="true", WINE_RUN_CHECK_SECONDS="10",
                WINEPREFIX=os.path.join(work, "prefix"), **settings)


def stand_in_case(wine_run, work, loader, arch, expected):
    status, out, err = check_once(wine_run, arch, stand_in(work, loader))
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


# What Wine says to a program when the prefix's wineserver is of another Wine version.
VERSION_MISMATCH = """wine client error:0: version mismatch 762/781.
Your wineserver binary was not upgraded correctly,
or you have an older one somewhere in your PATH.
Or maybe the wrong wineserver is still running?
"""
# Far longer than a run takes, far shorter than what a stand-in leaves running lives.
HANG = 30
# A program that says so once started, and stays (the prefix's own cmd ends at once).
STAYING = LOADER.format(program='[ "$1" = cmd ] || { echo started; exec sleep 600; }')


def ran(wine_run, arch, env):
    """wine-run's status, output and errors; a run that does not end within HANG fails."""
    return ran_command([wine_run, arch, "program.exe"], env)


def ran_command(command, env):
    try:
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=HANG)
    except subprocess.TimeoutExpired:
        raise Failed(f"the output did not end within {HANG} s")
    return done.returncode, done.stdout, done.stderr


def one_line(status, out, err, expected_status, expected):
    """The run ended with this status and, last on its errors, one line of wine-run's that starts
    so."""
    last = err.splitlines()[-1] if err else ""
    if status != expected_status or not last.startswith(expected):
        raise Failed(f"status {status}, printed {out!r} {err!r}; expected {expected!r}")


def left_running(wine_run, arch, work):
    """A program that leaves a process running holds the caller neither through a captured output
    nor through $(...) of output and errors together, which keeps their order."""
    loader = LOADER.format(program=f"""echo out; echo err >&2; echo more
sleep 600 & echo $! >>{work}/left
exit 3""")
    env = stand_in(work, loader)
    try:
        result = ran(wine_run, arch, env)
        if result != (3, "out\nmore\n", "err\n"):
            raise Failed(f"captured: status, output and errors {result!r}")
        result = ran_command(["bash", "-c", 'out=$("$@" 2>&1); echo "$?:$out"', "bash", wine_run,
                              arch, "program.exe"], env)
        if result[1] != "3:out\nerr\nmore\n":
            raise Failed(f"substituted: {result!r}")
    finally:
        with open(os.path.join(work, "left")) as f:
            for pid in f.read().split():
                os.kill(int(pid), signal.SIGKILL)


def cannot_start(wine_run, arch, work):
    one_line(*ran(wine_run, arch, stand_in(work, None)), 126,
             "wine-run: /nonexistent/wine64 is not installed (Debian package ")


def ready(env):
    os.makedirs(env["WINEPREFIX"])
    open(os.path.join(env["WINEPREFIX"], ".ready"), "w").close()


def timed_out(wine_run, arch, work):
    env = stand_in(work, STAYING, WINE_RUN_TIMEOUT="10")
    ready(env)
    one_line(*ran(wine_run, arch, env), 124, "wine-run: program.exe did not end within 10 seconds;"
             f" its Wine session was ended (prefix {env['WINEPREFIX']})")


def stopped(wine_run, arch, work):
    """SIGTERM to wine-run ends the program and says so."""
    env = stand_in(work, STAYING)
    ready(env)
    run = subprocess.Popen([wine_run, arch, "program.exe"], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True)
    try:
        if run.stdout.readline() != "started\n":
            raise Failed("the program did not start")
        run.terminate()
        out, err = run.communicate(timeout=HANG)
    except subprocess.TimeoutExpired:
        raise Failed(f"the output did not end within {HANG} s")
    finally:
        run.kill()
    one_line(run.returncode, out, err, 128 + signal.SIGTERM,
             f"wine-run: program.exe was ended by SIGTERM (prefix {env['WINEPREFIX']})")


def locked(wine_run, arch, work):
    """A run killed while a program it started holds the prefix's lock."""
    env = stand_in(work, LOADER.format(program="exit 0"), WINE_RUN_LOCK_SECONDS="2")
    killed_run = subprocess.run(["sh", "-c", 'exec 9>"$1"; flock 9; sleep 600 >/dev/null 2>&1 & '
                                 'echo $!; kill -KILL $$', "sh", env["WINEPREFIX"] + ".lock"],
                                capture_output=True, text=True, timeout=HANG)
    try:
        one_line(*ran(wine_run, arch, env), 1,
                 f"wine-run: the prefix {env['WINEPREFIX']} has been locked for 2 seconds by process"
                 " ")
    finally:
        os.kill(int(killed_run.stdout), signal.SIGKILL)


def mismatched(wine_run, arch, work, prefix_ready):
    """A wineserver of another Wine version, met by the prefix's setup or, when the prefix is ready,
    by the program."""
    env = stand_in(work, f"""#!/bin/sh
[ "$1" != --version ] || exit 0
printf '%s' '{VERSION_MISMATCH}' >&2
exit 1
""")
    prefix = env["WINEPREFIX"]
    if prefix_ready:
        ready(env)
        expected = f"wine-run: a wineserver of another Wine version serves the prefix {prefix} "
    else:
        expected = (f"wine-run: Wine could not make the prefix {prefix} ready: a wineserver of"
                    " another Wine version serves it ")
    one_line(*ran(wine_run, arch, env), 1, expected + '(Wine says "version mismatch"): end it')


RUN_CASES = [
    ("a program that leaves a process running", left_running),
    ("a Wine that cannot start", cannot_start),
    ("a program past its time limit", timed_out),
    ("wine-run stopped by SIGTERM", stopped),
    ("a prefix left locked by a killed run", locked),
    ("a wineserver of another Wine version, at the setup",
     lambda *case: mismatched(*case, prefix_ready=False)),
    ("a wineserver of another Wine version, at the program",
     lambda *case: mismatched(*case, prefix_ready=True)),
]


def main():
    wine_run = os.path.abspath(sys.argv[1])
    cases = [(name, lambda work, case=case: stand_in_case(wine_run, work, *case))
             for name, *case in CASES]
    cases.append(("this machine", lambda work: this_machine(wine_run)))
    cases += [(f"{name}, {arch}", lambda work, case=case, arch=arch: case(wine_run, arch, work))
              for name, case in RUN_CASES for arch in ("win32", "win64")]
    return run_cases(cases, "quarvel-wine-run-")

if __name__ == "__main__":
    sys.exit(main())
