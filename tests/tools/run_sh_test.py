#!/usr/bin/env python3
"""./run.sh as a newcomer meets it, around its stand-in of the retailer's pages: a port already
taken is told in one message that names QUARVEL_STAND_IN_PORT, and the program never starts
against a stand-in that is not there; on a free port the program finds the stand-in listening.
Each case runs a copy of run.sh with the real stand-in, in a tree where installing and building
do nothing and the programs are stand-ins that record what they found.

Usage: run_sh_test.py SOURCE_DIR
"""

import argparse
import os
import shutil
import socket
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

# The window program's stand-in: it asks the retailer's stand-in for the lookup page and writes
# down the answer's status, or ends with a failure when nothing answers.
QUARVEL = """#!/usr/bin/env python3
import os, urllib.request
port = os.environ["QUARVEL_STAND_IN_PORT"]
with urllib.request.urlopen(f"http://127.0.0.1:{port}/mc/quarvel.asp?probe=1", timeout=5) as page:
    open(os.environ["QUARVEL_SAW"], "w").write(str(page.status))
"""
REPORT = "#!/bin/sh\necho 'the report of this machine'\n"
NOTHING = "#!/bin/sh\nexit 0\n"
# Runs of a case whose outcome once depended on timing.
RUNS = 4


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def lay_out(source, work):
    """A copy of run.sh and the stand-in, with installing, building and the programs stubbed."""
    tree = os.path.join(work, "tree")
    os.makedirs(os.path.join(tree, "tools"))
    shutil.copy(os.path.join(source, "run.sh"), tree)
    shutil.copy(os.path.join(source, "tools", "stand_in_retailer.py"), os.path.join(tree, "tools"))
    executable(os.path.join(tree, "tools", "install-deps.sh"), NOTHING)
    executable(os.path.join(work, "bin", "cmake"), NOTHING)
    executable(os.path.join(tree, "build", "run", "app", "quarvel"), QUARVEL)
    executable(os.path.join(tree, "build", "run", "app", "quarvel-report"), REPORT)
    return tree


def run(work, tree, port, display):
    env = dict(os.environ, QUARVEL_STAND_IN_PORT=str(port),
               QUARVEL_SAW=os.path.join(work, "saw"),
               PATH=os.path.join(work, "bin") + os.pathsep + os.environ["PATH"])
    env.pop("QUARVEL_RETAILER_HOST", None)
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = ":99"  # the window program is a stand-in: no display is opened
    return subprocess.run([os.path.join(tree, "run.sh")], env=env, capture_output=True, text=True,
                          timeout=60)


def taken_port():
    """A socket listening on a port of the loopback, as another program's would."""
    taker = socket.socket()
    taker.bind(("127.0.0.1", 0))
    taker.listen()
    return taker


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def listens(port):
    with socket.socket() as probe:
        try:
            probe.connect(("127.0.0.1", port))
            return True
        except ConnectionRefusedError:
            return False


def a_taken_port_is_told(source, work):
    """A taken port: one message naming QUARVEL_STAND_IN_PORT, no traceback, and the program not
    started, even with an earlier run's output of the stand-in still in the build folder."""
    tree = lay_out(source, work)
    with taken_port() as taker:
        port = taker.getsockname()[1]
        with open(os.path.join(tree, "build", "run", "stand-in.out"), "w") as stale:
            stale.write(f"127.0.0.1:{port}\n")
        for attempt in range(1, RUNS + 1):
            done = run(work, tree, port, display=True)
            said = done.stdout + done.stderr
            if done.returncode == 0 or "QUARVEL_STAND_IN_PORT=" not in done.stderr \
                    or "Traceback" in said or f"127.0.0.1:{port}" not in done.stderr:
                raise Failed(f"run {attempt}: status {done.returncode}:\n{said}")
            if os.path.exists(os.path.join(work, "saw")):
                raise Failed(f"run {attempt}: the program started:\n{said}")


def a_free_port_serves_the_program(source, work):
    """A free port: the program finds the stand-in listening, and the stand-in ends with run.sh."""
    tree = lay_out(source, work)
    port = free_port()
    done = run(work, tree, port, display=True)
    said = done.stdout + done.stderr
    if done.returncode != 0 or not os.path.exists(os.path.join(work, "saw")):
        raise Failed(f"status {done.returncode}, the program found no stand-in:\n{said}")
    with open(os.path.join(tree, "build", "run", "stand-in-requests.log")) as log:
        if log.read() != "/mc/quarvel.asp?probe=1\n":
            raise Failed("the stand-in did not log the program's request")
    deadline = time.monotonic() + 10
    while listens(port):
        if time.monotonic() > deadline:
            raise Failed(f"the stand-in still listens on {port} after run.sh ended")
        time.sleep(0.05)


def without_a_display_the_port_does_not_matter(source, work):
    """Without a display run.sh prints quarvel-report's output and starts no stand-in."""
    tree = lay_out(source, work)
    with taken_port() as taker:
        done = run(work, tree, taker.getsockname()[1], display=False)
    if done.returncode != 0 or done.stdout != "the report of this machine\n" \
            or "QUARVEL_STAND_IN_PORT" in done.stderr:
        raise Failed(f"status {done.returncode}:\n{done.stdout}{done.stderr}")


def a_port_that_is_not_one_is_told(source, work):
    """A QUARVEL_STAND_IN_PORT that is not a port is told before anything is built."""
    tree = lay_out(source, work)
    for port in ("http", "0", "65536", "8731 "):
        done = run(work, tree, port, display=True)
        if done.returncode == 0 or f"QUARVEL_STAND_IN_PORT={port} is not a port" not in done.stderr \
                or "Traceback" in done.stderr:
            raise Failed(f"{port!r}: status {done.returncode}:\n{done.stdout}{done.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    args = parser.parse_args()
    cases = [(case.__name__.replace("_", " "), lambda work, c=case: c(args.source, work))
             for case in (a_taken_port_is_told, a_free_port_serves_the_program,
                          without_a_display_the_port_does_not_matter,
                          a_port_that_is_not_one_is_told)]
    return run_cases(cases, "quarvel-run-sh-")


if __name__ == "__main__":
    sys.exit(main())
