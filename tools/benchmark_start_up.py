#!/usr/bin/env python3
"""Measures quarvel's start-up under Xvfb: from the process start to the main window shown with
the retailer's page requested, with OK pressed on the notice as soon as it appears. The floor is a
minimal Qt WebEngine window that shows the same kind of page. Reports the median of several runs
and the peak memory (the program's own process, and with its WebEngine helper processes).

Usage: benchmark_start_up.py --quarvel BUILD/tests/e2e/quarvel_for_stand_in
                             --floor BUILD/tools/start_up_floor/start_up_floor [--runs 7]
                             [--host HOST] [--assistive-technology]

The stand-in listens on a port the system hands out and is both programs' HTTP proxy (Chromium's
--proxy-server), as in the end-to-end tests: HOST, the host the program was built for
(retailer.test, quarvel_for_stand_in's, unless given), must be one the proxy is asked for, not a
loopback address, which Chromium never asks a proxy for.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from x_windows import windows, x_server

HERE = os.path.dirname(os.path.abspath(__file__))
NOTICE = (410, 322)
MAIN = (785, 706)
OK_BUTTON = ("168", "300")
# The notice can be mapped before it takes input, and then a click on OK is lost: while the notice
# is still shown this long after a click, the benchmark clicks again.
CLICK_AGAIN_AFTER = 0.5


def log_size(log):
    return os.path.getsize(log) if os.path.exists(log) else 0


def requested(log, since):
    if not os.path.exists(log):
        return False
    with open(log) as requests:
        requests.seek(since)
        return "/mc/quarvel.asp" in requests.read()


def peak_kib(pid):
    """The peak resident memory of the process, and of it with all its descendants."""
    def hwm(p):
        try:
            for line in open(f"/proc/{p}/status"):
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        except OSError:
            pass
        return 0

    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                parent = int(open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    tree, todo = 0, [pid]
    while todo:
        p = todo.pop()
        tree += hwm(p)
        todo += children.get(p, [])
    return hwm(pid), tree


def run_once(command, env, log, press_ok, host):
    since = log_size(log)
    errors = tempfile.TemporaryFile()
    start = time.monotonic()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
    try:
        clicked = None if press_ok else start
        while time.monotonic() - start < 60:
            shown = windows(env, program.pid)
            notice = [w for w, size in shown.items() if size == NOTICE]
            if press_ok and notice and (clicked is None or
                                        time.monotonic() - clicked > CLICK_AGAIN_AFTER):
                subprocess.run(["xdotool", "mousemove", "--window", notice[0], *OK_BUTTON,
                                "click", "1"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                clicked = time.monotonic()
            elif clicked and MAIN in shown.values() and requested(log, since):
                elapsed = time.monotonic() - start
                time.sleep(1.5)  # let the page finish loading before reading the peak
                return elapsed, peak_kib(program.pid)
            if program.poll() is not None:
                break
            time.sleep(0.005)
        errors.seek(0)
        said = errors.read().decode(errors="replace").strip()
        if program.poll() is not None:
            what = f"ended with status {program.returncode}"
        elif MAIN in windows(env, program.pid).values():
            what = (f"showed its main window, but the stand-in had no request within a minute: "
                    f"is --host {host} the host it was built for?")
        else:
            what = "did not show its main window within a minute"
        raise RuntimeError(f"{command[0]} {what}; its standard error:\n{said or '(nothing)'}")
    finally:
        program.terminate()
        program.wait()
        errors.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quarvel", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--host", default="retailer.test",
                        help="the retailer's host quarvel was built for")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--assistive-technology", action="store_true",
                        help="run both programs on a desktop whose accessibility bus says an "
                             "assistive technology is active (org.a11y.Status IsEnabled), with "
                             "Qt WebEngine's accessibility allowed in the floor too")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quarvel-bench-")
    with x_server() as display:
        return measure(args, work, display)


def measure(args, work, display):
    """Runs the floor and quarvel on DISPLAY, with the stand-in's log in WORK; the exit status."""
    log = os.path.join(work, "requests.log")
    stand_in = subprocess.Popen([sys.executable, os.path.join(HERE, "stand_in_retailer.py"),
                                 "--log", log], stdout=subprocess.PIPE, text=True)
    address = stand_in.stdout.readline().strip()
    if not address:
        stand_in.terminate()
        sys.exit("the stand-in did not start")
    env = dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8", HOME=work,
               XDG_RUNTIME_DIR=work, QTWEBENGINE_CHROMIUM_FLAGS=f"--proxy-server=http://{address}")
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    bus = None
    if args.assistive_technology:
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        env["QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"] = "1"
        for call in (["org.a11y.Bus.GetAddress"],  # starts the accessibility bus
                     ["org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                      "<true>"]):
            subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                            "--object-path", "/org/a11y/bus", "--method", *call], env=env,
                           stdout=subprocess.DEVNULL, check=True)
    page = (f"http://{args.host}/mc/quarvel.asp?manufacturer=Acme&mdlname=X100"
            "&site=Brackenholme")
    try:
        results = {}
        for name, command, press_ok in (("floor", [args.floor, page], False),
                                        ("quarvel", [args.quarvel], True)):
            runs = [run_once(command, env, log, press_ok, args.host) for _ in range(args.runs)]
            seconds = statistics.median(run[0] for run in runs)
            own = max(run[1][0] for run in runs) // 1024
            tree = max(run[1][1] for run in runs) // 1024
            results[name] = seconds
            print(f"{name:8} start to page requested: median {seconds * 1000:.0f} ms of "
                  f"{args.runs} runs; peak memory {own} MiB (with WebEngine helpers {tree} MiB)")
        print(f"quarvel / floor: {results['quarvel'] / results['floor']:.2f} (goal: at most 1.25)")
    except RuntimeError as failure:
        print(failure, file=sys.stderr)
        return 1
    finally:
        stand_in.terminate()
        if bus:
            bus.terminate()  # the accessibility bus it started ends with it
    return 0


if __name__ == "__main__":
    sys.exit(main())
