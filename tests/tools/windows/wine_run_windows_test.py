#!/usr/bin/env python3
"""tools/wine-run with a real Windows program under Wine (outliving_program.exe): whatever the
program leaves running, the caller gets every byte, the exit status and the end of the output when
the program itself ends; a run past its time limit, or stopped by a signal, or killed, ends with its
program and says so on one line.

Usage: wine_run_windows_test.py WINE_RUN ARCH PROGRAM
"""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from case_table import Failed, run_cases  # noqa: E402

# Far longer than a run takes, far shorter than the copy the program leaves behind lives (a minute).
HANG = 30


def captured(wine_run, arch, program):
    """subprocess.run(capture_output=True), as the tests run Windows programs."""
    try:
        done = subprocess.run([wine_run, arch, program], capture_output=True, timeout=HANG)
    except subprocess.TimeoutExpired:
        raise Failed(f"the output did not end within {HANG} s of the program's end")
    if (done.returncode, done.stdout, done.stderr) != (3, b"to the output\n", b"to the errors\n"):
        raise Failed(f"status {done.returncode}, output {done.stdout!r}, errors {done.stderr!r}")


def substituted(wine_run, arch, program):
    """$(...) in a shell, output and errors together."""
    script = 'out=$("$@" 2>&1); echo "$?:$out"'
    try:
        done = subprocess.run(["bash", "-c", script, "bash", wine_run, arch, program],
                              capture_output=True, text=True, timeout=HANG)
    except subprocess.TimeoutExpired:
        raise Failed(f"$(...) did not end within {HANG} s of the program's end")
    if done.stdout != "3:to the output\nto the errors\n":
        raise Failed(f"printed {done.stdout!r} {done.stderr!r}")


def staying(wine_run, arch, program, env=None):
    """wine-run with a program that stays, once it has said so."""
    run = subprocess.Popen([wine_run, arch, program, "--stay"], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
    if run.stdout.readline() != b"staying\n":
        run.kill()
        raise Failed("the program did not start")
    return run


def ended(run, what):
    try:
        out, errors = run.communicate(timeout=HANG)
    except subprocess.TimeoutExpired:
        run.kill()
        raise Failed(f"{what}: the output did not end within {HANG} s")
    return run.returncode, out, errors.decode()


def stopped(wine_run, arch, program):
    """SIGTERM to wine-run ends the program, with one line."""
    run = staying(wine_run, arch, program)
    run.send_signal(signal.SIGTERM)
    status, _, errors = ended(run, "stopped")
    expected = f"wine-run: {program} was ended by SIGTERM (prefix "
    if status != 128 + signal.SIGTERM or not errors.startswith(expected) or errors.count("\n") != 1:
        raise Failed(f"status {status}, errors {errors!r}")


def killed(wine_run, arch, program):
    """SIGKILL to wine-run, as a test's time limit ends it: the program ends with it, and with it
    the output."""
    run = staying(wine_run, arch, program)
    run.kill()
    ended(run, "killed")


def timed_out(wine_run, arch, program):
    """Past WINE_RUN_TIMEOUT, the program and its Wine session end, with one line naming both."""
    run = staying(wine_run, arch, program, dict(os.environ, WINE_RUN_TIMEOUT="5"))
    status, _, errors = ended(run, "timed out")
    expected = f"wine-run: {program} did not end within 5 seconds; its Wine session was ended (prefix "
    if status != 124 or not errors.startswith(expected) or errors.count("\n") != 1:
        raise Failed(f"status {status}, errors {errors!r}")


def main():
    wine_run, arch, program = sys.argv[1:]
    cases = [(name, lambda work, case=case: case(wine_run, arch, program)) for name, case in [
        ("a copy left running, output captured", captured),
        ("a copy left running, output substituted", substituted),
        ("wine-run stopped by SIGTERM", stopped),
        ("wine-run killed", killed),
        ("past the time limit", timed_out),
    ]]
    return run_cases(cases, "quarvel-wine-run-")


if __name__ == "__main__":
    sys.exit(main())
