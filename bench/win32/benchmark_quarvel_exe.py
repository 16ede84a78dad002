#!/usr/bin/env python3
"""Measures Quarvel.exe under Wine and Xvfb against a bare Win32 window program under the same
Wine (bare_window.exe, the floor), median of several runs:

- start to the first window shown (Quarvel.exe: the notice);
- OK clicked to the next window shown (Quarvel.exe: the main window, after the splash, the scan,
  the browser control and the page requested);
- OK clicked to the compatible-memory page's request at the stand-in of the retailer's server,
  Quarvel.exe's proxy (Quarvel.exe as the end-to-end test builds it, for the tests' host);
- the first scan, timed inside a new process (first_scan.exe; the floor does no scan).

Runs in one Wine session kept for all of them (Wine started once, as Windows is), or with --cold
each program in a session of its own (Wine's start included). The windows are found and clicked as
the end-to-end test does.

Usage: benchmark_quarvel_exe.py --build build/mingw-x64 [--arch win64] [--runs 11] [--cold]
                                [--slowness 10]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(TREE, "tests", "app", "win32"))
sys.dont_write_bytecode = True
import quarvel_exe_test as e2e  # noqa: E402  (how Quarvel.exe's windows are found and clicked)

FLOOR_TITLE = "Floor"


def shown(env, title, client, after, timeout=120):
    """Seconds from `after` to a window of this title and client size shown. One xdotool call a
    look, for the resolution."""
    command = ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title,
               "getwindowgeometry", "--shell", "%@"]
    while time.monotonic() - after < e2e.limit(timeout):
        found = e2e.output(command, env)
        for block in found.split("WINDOW=")[1:]:
            values = dict(line.split("=", 1) for line in ("WINDOW=" + block).split())
            window = {"id": values["WINDOW"], "name": title, "width": int(values["WIDTH"]),
                      "height": int(values["HEIGHT"])}
            if e2e.frames(window, client):
                return time.monotonic() - after, window
    e2e.fail("no %r window of %r client twips appeared" % (title, client))


def request_after(requests, before, clicked, arrived):
    """Waits, every hundredth of a second, for a lookup request past the first BEFORE ones."""
    deadline = clicked + e2e.limit(120)
    while time.monotonic() < deadline:
        if len([r for r in e2e.logged(requests) if r.startswith("/mc/")]) > before:
            arrived.append(time.monotonic() - clicked)
            return
        time.sleep(0.01)


def one_run(env, wine, program, title, requests=None):
    started = time.monotonic()
    process = subprocess.Popen(wine + [program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        to_first, first = shown(env, title, e2e.NOTICE_CLIENT, started)
        arrived = []
        if requests:
            before = len([r for r in e2e.logged(requests) if r.startswith("/mc/")])
        clicked = time.monotonic()
        if requests:
            watch = threading.Thread(target=request_after,
                                     args=(requests, before, clicked, arrived))
            watch.start()
        e2e.click(env, first, e2e.NOTICE_CLIENT, e2e.OK_BUTTON)
        to_next, _ = shown(env, title, e2e.MAIN_CLIENT, clicked)
        if requests:
            watch.join()
            if not arrived:
                e2e.fail("the stand-in received no lookup request after OK")
        return to_first, to_next, arrived[0] if arrived else None
    finally:
        process.kill()
        process.wait()
        deadline = time.monotonic() + e2e.limit(30)
        while any(w["name"] == title for w in e2e.visible_windows(env)):
            if time.monotonic() > deadline:
                e2e.fail("the %r windows stayed after the program was ended" % title)
            time.sleep(0.05)


def end_session(env):
    subprocess.run([e2e.WINESERVER, "-k"], env=env, capture_output=True, timeout=e2e.limit(60))
    subprocess.run([e2e.WINESERVER, "-w"], env=env, capture_output=True, timeout=e2e.limit(60))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--arch", default="win64")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--cold", action="store_true")
    parser.add_argument("--slowness", type=float, default=1,
                        help="waits grow by this: 10 in a guest that emulates its processor")
    args = parser.parse_args()
    e2e.SLOWNESS = args.slowness
    build = os.path.abspath(args.build)
    prefix = os.path.join(TREE, "build", "wineprefix-desktop-" + args.arch)
    env = dict(os.environ, WINEPREFIX=prefix, WINE_DESKTOP_PREFIX=prefix, WINEDEBUG="-all")
    wine = [os.path.join(TREE, "tools", "wine-run"), args.arch, "--desktop"]
    programs = {
        "bare_window.exe (floor)": (os.path.join(build, "bench", "win32", "bare_window.exe"),
                                    FLOOR_TITLE),
        "Quarvel.exe": (os.path.join(build, "tests", "app", "win32", "Quarvel_for_stand_in.exe"),
                        e2e.TITLE),
    }
    times = {name: ([], [], []) for name in programs}
    scans = []
    requests = os.path.join(tempfile.mkdtemp(), "requests.log")
    stand_in = os.path.join(TREE, "tools", "stand_in_retailer.py")
    with e2e.x_server() as display, e2e.stand_in(stand_in, requests, env):
        env["DISPLAY"] = display
        end_session(env)
        if not args.cold:  # one session for every run, its desktop started by a first program
            subprocess.run([e2e.WINESERVER, "-p"], env=env, check=True, timeout=e2e.limit(60))
            subprocess.run(wine + ["cmd", "/c", "exit"], env=env, check=True,
                           timeout=e2e.limit(600))
        try:
            for _ in range(args.runs):
                for name, (program, title) in programs.items():
                    if args.cold:
                        end_session(env)
                    watched = requests if program.endswith("Quarvel_for_stand_in.exe") else None
                    to_first, to_next, to_request = one_run(env, wine, program, title, watched)
                    times[name][0].append(to_first)
                    times[name][1].append(to_next)
                    if to_request is not None:
                        times[name][2].append(to_request)
                if args.cold:
                    end_session(env)
                scan = subprocess.run(wine + [os.path.join(build, "bench", "win32",
                                                           "first_scan.exe")],
                                      env=env, capture_output=True, text=True, check=True,
                                      timeout=e2e.limit(120))
                scans.append([float(ms) for ms in scan.stdout.split()])
        finally:
            end_session(env)

    def ms(values):
        return "%6.0f ms" % (1000 * statistics.median(values))

    session = "a session of its own for each program" if args.cold else "one Wine session"
    print("%s, %s, median of %d runs" % (args.arch, session, args.runs))
    print("%-26s %-22s %-22s %s" % ("", "start to first window", "OK to next window",
                                     "OK to the page request"))
    for name, (to_first, to_next, to_request) in times.items():
        print("%-26s %-22s %-22s %s" % (name, ms(to_first), ms(to_next),
                                        ms(to_request) if to_request else "none"))
    print("first scan in a new process: %.0f ms (a second scan: %.0f ms)" % (
        statistics.median(s[0] for s in scans), statistics.median(s[1] for s in scans)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
