#!/usr/bin/env python3
"""What the real quarvel program leaves on its terminal. Where the retailer's page fails to load
(a host that resolves nowhere, nothing listening on the port asked, a redirect to https), Chromium's
messages, its error page's console included, stay off it: under Xvfb, OK on the notice, the main
window shown, the page given time to fail, the terminal holds nothing. Without a display, Qt's own
warning still reaches the user: "could not connect to display".

Usage: quiet_terminal_test.py --quarvel PROGRAM --stand-in STAND_IN
(PROGRAM: built for a test host that resolves nowhere, as the end-to-end tests' program is)
"""

import argparse
import contextlib
import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from x_windows import windows, x_server  # noqa: E402

NOTICE = (410, 322)
MAIN = (785, 706)
OK_BUTTON = ("168", "300")
PAGE_FAILS_WITHIN = 4.0  # seconds after the main window shows: a local failure takes far less
# Qt WebEngine's own word, on the terminal whenever the sandbox is off: the cases switch it off
# only where it must be, as root.
SANDBOX_OFF = b"Sandboxing disabled by user.\n"


def wait_for(what, probe, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.05)
    raise Failed(f"timed out waiting for {what}")


@contextlib.contextmanager
def stand_in(args, log, *options):
    server = subprocess.Popen([sys.executable, args.stand_in, "--log", log, *options],
                              stdout=subprocess.PIPE, text=True)
    try:
        yield server.stdout.readline().strip()
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def closed_port():
    """A port of 127.0.0.1 that nothing listens on, held so that nothing takes it meanwhile."""
    held = socket.socket()
    held.bind(("127.0.0.1", 0))
    try:
        yield held.getsockname()[1]
    finally:
        held.close()


def base_env(work):
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES",
                           "QTWEBENGINE_CHROMIUM_FLAGS", "http_proxy", "HTTP_PROXY")}
    env.update(LC_ALL="C.UTF-8", HOME=work, XDG_RUNTIME_DIR=work)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # Chromium's sandbox refuses root
    return env


def page_fails(args, work, chromium_flags, log=None):
    """The main window with a page that fails: what the terminal then holds."""
    out_path = os.path.join(work, "terminal")
    with x_server() as display:
        env = dict(base_env(work), DISPLAY=display, QTWEBENGINE_CHROMIUM_FLAGS=chromium_flags)
        with open(out_path, "wb") as out:
            program = subprocess.Popen([args.quarvel], env=env, stdout=out,
                                       stderr=subprocess.STDOUT)
        try:
            def shown(size):
                if program.poll() is not None:
                    raise Failed(f"the program ended with status {program.returncode}")
                return [wid for wid, found in windows(env, program.pid).items() if found == size]
            notice = wait_for("the notice", lambda: shown(NOTICE), timeout=60)[0]
            clicked = 0.0
            while not shown(MAIN):
                if shown(NOTICE) and time.monotonic() - clicked > 0.5:  # a click can come early
                    subprocess.run(["xdotool", "mousemove", "--window", notice, *OK_BUTTON,
                                    "click", "1"], env=env, capture_output=True)
                    clicked = time.monotonic()
                if clicked and time.monotonic() - clicked > 60:
                    raise Failed("the main window did not appear")
                time.sleep(0.05)
            if log:
                wait_for("the page's request", lambda: os.path.exists(log) and open(log).read())
            time.sleep(PAGE_FAILS_WITHIN)
            if program.poll() is not None:
                raise Failed(f"the program ended with status {program.returncode}")
        finally:
            program.terminate()
            program.wait()
    with open(out_path, "rb") as out:
        said = out.read()
    if said.replace(SANDBOX_OFF, b""):
        raise Failed("the terminal shows:\n" + said.decode(errors="replace"))


def resolves_nowhere(args, work):
    page_fails(args, work, "")


def nothing_listening(args, work):
    """The page asked of a port nothing listens on: that of its proxy, which is not there."""
    with closed_port() as port:
        page_fails(args, work, f"--proxy-server=http://127.0.0.1:{port}")


def redirect_to_https(args, work):
    log = os.path.join(work, "requests.log")
    with stand_in(args, log, "--redirect-to-https") as address:
        page_fails(args, work, f"--proxy-server=http://{address}", log)


def no_display(platform):
    """Started where there is no display, the program ends and Qt says why on the terminal."""
    def case(args, work):
        env = base_env(work)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        done = subprocess.run([args.quarvel], env=env, capture_output=True, timeout=60)
        said = (done.stdout + done.stderr).decode(errors="replace")
        if done.returncode == 0 or "could not connect to display" not in said:
            raise Failed(f"status {done.returncode}; the terminal shows:\n{said}")
    return case


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quarvel", required=True)
    parser.add_argument("--stand-in", required=True)
    args = parser.parse_args()
    cases = [("page fails: its host resolves nowhere", resolves_nowhere),
             ("page fails: nothing listening on the port (a proxy not there)", nothing_listening),
             ("page fails: a redirect to https", redirect_to_https),
             ("no display, no platform named", no_display(None)),
             ("no display, QT_QPA_PLATFORM=xcb", no_display("xcb"))]
    return run_cases([(name, lambda work, case=case: case(args, work)) for name, case in cases],
                     "quarvel-quiet-terminal-")


if __name__ == "__main__":
    sys.exit(main())
