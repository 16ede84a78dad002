#!/usr/bin/env python3
"""Drives the real quarvel program as a user would, under Xvfb, against the stand-in of the
retailer's server on 127.0.0.1, and checks what the user and the retailer would see.

Each case starts its own X server and stand-in, on a port the system hands out: the program, built
for a test host that resolves nowhere, reaches the stand-in as its page's HTTP proxy. Screenshots
go to the output folder.
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

TITLE = "Quarvel - System Memory Information"
TWIPS_PER_PIXEL = 15  # the X server runs at 96 dots per inch

# Window sizes in pixels, and the controls the cases use: the centre of each, in pixels from the
# window's client area, from the layouts' twips (Form1's frames sit inside Frame1 at 0,-120).
NOTICE_SIZE = (6150 // 15, 4830 // 15)
SPLASH_SIZE = (3630 // 15, 1170 // 15)
MAIN_SIZE = (11775 // 15, 10590 // 15)


def centre(left, top, width, height):
    return ((left + width // 2) // TWIPS_PER_PIXEL, (top + height // 2) // TWIPS_PER_PIXEL)


OK_BUTTON = centre(1920, 4320, 1215, 375)
CANCEL_BUTTON = centre(3240, 4320, 1215, 375)
FRAME8 = (7560, -120 + 3840)
COPY_BUTTON = centre(FRAME8[0] + 960, FRAME8[1] + 1680, 2415, 375)
CHAT_LABEL = centre(FRAME8[0] + 120, FRAME8[1] + 1440, 1800, 200)
BANNER = centre(FRAME8[0] + 1200, FRAME8[1] + 360, 2280, 1020)
FRAME7 = (120, -120 + 3840)
# The module lists, in pixels from the window's client area: left, top, width, height.
MODULE_LISTS = {name: tuple(twips // TWIPS_PER_PIXEL for twips in
                            (FRAME7[0] + left, FRAME7[1] + 480, width, 1620))
                for name, left, width in (("slotsLst", 120, 3855), ("memoryLst", 3960, 1575),
                                          ("speedLst", 5520, 1575))}
MESSAGE_TEXT = ("70", "18")  # within the first line of a message box's text
SKIPPED = 77  # a case that cannot run here: ctest's SKIP_RETURN_CODE


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def wait_for(what, probe, timeout=20.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failed(f"timed out waiting for {what}")
        time.sleep(interval)


class Session:
    """An X server, the stand-in server and, once started, the program."""

    def __init__(self, args, name, stand_in_options=()):
        self.args = args
        self.name = name
        self.stand_in_options = list(stand_in_options)
        self.work = tempfile.mkdtemp(prefix=f"quarvel-e2e-{name}-")
        self.processes = []
        self.program = None
        try:
            self.display = self.start_x_server()
            self.request_log = os.path.join(self.work, "requests.log")
            self.start_stand_in()
            self.env = self.tools_env()
            self.program_path = self.env["PATH"]  # where the program looks for other programs
        except BaseException:
            self.close()
            raise

    # --- the surroundings

    def start_x_server(self):
        # -noreset: without it the server resets whenever its last client leaves, and a program
        # that connects while the window poller has just left finds no display.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not start")
        return f":{number}"

    def start_stand_in(self):
        stand_in = subprocess.Popen(
            [sys.executable, self.args.stand_in, "--log", self.request_log,
             *self.stand_in_options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.processes.append(stand_in)
        line = stand_in.stdout.readline().strip()
        check(line.startswith("127.0.0.1:"),
              f"the stand-in did not start: {line or stand_in.stderr.read()}")
        self.stand_in_address = line

    def tools_env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["LC_ALL"] = "C.UTF-8"
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        env["HOME"] = self.work
        env["QTWEBENGINE_CHROMIUM_FLAGS"] = f"--proxy-server=http://{self.stand_in_address}"
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # Chromium's sandbox refuses root
        return env

    def close(self):
        if self.program and sys.exc_info()[0]:
            self.program.poll()
            print(f"the program's status: {self.program.returncode}; its output ends:",
                  file=sys.stderr)
            with open(self.path("quarvel.out"), errors="replace") as out:
                print("".join(out.readlines()[-25:]), file=sys.stderr)
        for process in [self.program] + self.processes[::-1]:
            if process and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    # --- the program

    def start(self, program=None):
        """Starts the program (or a command: a list) and waits for its notice."""
        command = program if isinstance(program, list) else [program or self.args.quarvel]
        env = dict(self.env, PATH=self.program_path)
        # A sanitized build checks for leaks as the program ends, after Mesa has unloaded its
        # driver: what the driver keeps for the life of the process then looks leaked, from a
        # library the report cannot name. The build names the driver to keep loaded, after the
        # sanitizer's runtime, for the program alone.
        preload = os.environ.get("QUARVEL_E2E_PROGRAM_PRELOAD")
        if preload:
            env["LD_PRELOAD"] = preload
        self.program = subprocess.Popen(
            command, env=env, stdout=open(self.path("quarvel.out"), "w"), stderr=subprocess.STDOUT)
        def notice():
            check(self.program.poll() is None,
                  f"the program ended with status {self.program.returncode} before its notice")
            return (self.find(NOTICE_SIZE) or [None])[0]
        return wait_for("the notice", notice, timeout=60)

    def path(self, name):
        return os.path.join(self.work, name)

    def terminal(self):
        """What the program has written on its terminal so far."""
        with open(self.path("quarvel.out"), "rb") as out:
            return out.read()

    def x(self, *command, check_status=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True)
        if check_status and result.returncode != 0:
            raise Failed(f"{' '.join(command)}: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def visible_windows(self):
        out = self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid),
                     check_status=False)
        windows = {}
        for wid in out.decode().split():
            geometry = self.x("xdotool", "getwindowgeometry", "--shell", wid,
                              check_status=False).decode()
            fields = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
            if "WIDTH" in fields:
                windows[wid] = (int(fields["WIDTH"]), int(fields["HEIGHT"]))
        return windows

    def find(self, size):
        return [wid for wid, found in self.visible_windows().items() if found == size]

    def window(self, size, what, timeout=30.0):
        return wait_for(what, lambda: (self.find(size) or [None])[0], timeout)

    def accept_notice(self, program=None):
        """Starts the program, accepts its notice with Enter and waits for the main window."""
        notice = self.start(program)
        self.key(notice, "Return")
        return self.window(MAIN_SIZE, "the main window")

    def wait_for_lookup(self):
        wait_for("the lookup request", lambda: self.requests("/mc/quarvel.asp"))

    def windows_other_than(self, sizes):
        return [wid for wid, size in self.visible_windows().items() if size not in sizes]

    def click(self, window, point):
        self.x("xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]),
               "click", "1")

    def key(self, window, keys):
        self.x("xdotool", "windowfocus", "--sync", window)
        self.x("xdotool", "key", "--clearmodifiers", keys)

    def screenshot(self, window, name):
        os.makedirs(self.args.out, exist_ok=True)
        picture = subprocess.run(["xwd", "-silent", "-id", window], env=self.env,
                                 capture_output=True, check=True).stdout
        subprocess.run(["convert", "xwd:-", os.path.join(self.args.out, name)], input=picture,
                       check=True)

    def pixels(self, window):
        """The window's picture as rows of (red, green, blue)."""
        picture = subprocess.run(["xwd", "-silent", "-id", window], env=self.env,
                                 capture_output=True, check=True).stdout
        ppm = subprocess.run(["convert", "xwd:-", "-strip", "-depth", "8", "ppm:-"],
                             input=picture, capture_output=True, check=True).stdout
        magic, width, height, _, data = ppm.split(maxsplit=4)
        check(magic == b"P6", "convert wrote no binary pixmap")
        width, height = int(width), int(height)
        return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]

    def keep_pixels(self, rows, name):
        """Writes a picture from pixels() into the output folder."""
        os.makedirs(self.args.out, exist_ok=True)
        data = bytes(channel for row in rows for pixel in row for channel in pixel)
        subprocess.run(["convert", "-size", f"{len(rows[0])}x{len(rows)}", "-depth", "8", "rgb:-",
                        os.path.join(self.args.out, name)], input=data, check=True)

    def set_clipboard(self, text):
        # xclip stays in the background to serve the text, so it must not hold our pipes.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def clipboard(self):
        return self.x("xclip", "-o", "-selection", "clipboard")

    def copy(self, main):
        """Clicks the copy button and returns what the clipboard then holds. The click goes through
        the program's event loop: its answer shows the window takes input, no modal box in front."""
        self.set_clipboard(b"-")
        self.click(main, COPY_BUTTON)
        return wait_for("the clipboard", lambda: self.clipboard() != b"-" and self.clipboard(),
                        timeout=10)

    def stand_in_opener(self, hold=False, status=0):
        """A URL opener first on the program's PATH. It logs its process number and arguments,
        prints what a failing xdg-open prints, stays while the file "hold" exists (made now when
        hold is set), then ends with the status."""
        bin_dir = self.path("bin")
        os.makedirs(bin_dir, exist_ok=True)
        if hold:
            open(self.path("hold"), "w").close()
        with open(os.path.join(bin_dir, "xdg-open"), "w") as script:
            script.write("#!/bin/sh\n"
                         f"printf '%s|' \"$$\" \"$#\" \"$@\" >> '{self.path('opener-calls')}'\n"
                         f"printf '\\n' >> '{self.path('opener-calls')}'\n"
                         f"while [ -e '{self.path('hold')}' ]; do /bin/sleep 0.05; done\n"
                         f"[ {status} -eq 0 ] || seq -f 'xdg-open: no method available (%g)' 16 >&2\n"
                         f"exit {status}\n")
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
        self.program_path = bin_dir + os.pathsep + self.program_path

    def opener_calls(self, count):
        """The opener's first count calls, once made: (process number, arguments) each."""
        calls = self.path("opener-calls")

        def made():
            if not os.path.exists(calls):
                return None
            lines = open(calls).read().splitlines()
            return len(lines) >= count and lines
        lines = wait_for("the opener", made)
        return [(int(line.split("|")[0]), line.split("|")[1:-1]) for line in lines]

    def reaped(self, pid):
        """Waits until the process is gone from /proc, which a zombie is not."""
        wait_for(f"process {pid} to be reaped", lambda: not os.path.exists(f"/proc/{pid}"))

    def message_text(self, box):
        """The text of a message box as a user quoting it copies it: its first paragraph, selected
        with a triple click. The box must carry the application title."""
        title = self.x("xdotool", "getwindowname", box).decode().strip()
        check(title == TITLE, f"the message box is titled {title!r}")
        self.set_clipboard(b"-")
        self.x("xdotool", "mousemove", "--window", box, *MESSAGE_TEXT, "click", "--repeat", "3",
               "--delay", "80", "1")
        self.key(box, "ctrl+c")
        return wait_for("the message text", lambda: self.clipboard() != b"-" and self.clipboard(),
                        timeout=10)

    def requests(self, path):
        if not os.path.exists(self.request_log):
            return []
        with open(self.request_log, encoding="utf-8") as log:
            return [line.rstrip("\n") for line in log
                    if urllib.parse.urlsplit(line.rstrip("\n")).path == path]

    def ended(self, timeout=10.0):
        return wait_for("the program to end", lambda: self.program.poll() is not None, timeout)


def report_of_this_machine(args, env):
    """quarvel-report's output on the same machine: the report, then the lookup address."""
    out = subprocess.run([args.report], env=env, capture_output=True, check=True).stdout
    report, address = out[:-2].rsplit(b"\r\n", 1)
    return report + b"\r\n", address.decode()


def query_keys(address):
    return urllib.parse.parse_qsl(urllib.parse.urlsplit(address).query, keep_blank_values=True)


def highlighted_lines(picture, box):
    """The pixel lines of a list box that its selection's colour fills: the selected row."""
    left, top, width, height = box
    lines = []
    for y in range(top + 2, top + height - 2):
        line = picture[y][left + 3:left + width - 3]
        coloured = sum(1 for pixel in line if max(pixel) - min(pixel) > 60)
        if coloured > len(line) // 2:
            lines.append(y)
    return lines


def open_main_window(session, screenshot_notice=False, program=None):
    """The start-up road: the notice, OK, the splash, the main window with the page requested."""
    notice = session.start(program)
    if screenshot_notice:
        time.sleep(0.5)
        session.screenshot(notice, "notice.png")
    session.click(notice, OK_BUTTON)
    splash_seen = False
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        windows = session.visible_windows()
        splash = [wid for wid, size in windows.items() if size == SPLASH_SIZE]
        if splash and screenshot_notice and not splash_seen:
            # The splash may close while it is captured, and xwd then fails: the caller says so.
            with contextlib.suppress(subprocess.SubprocessError):
                session.screenshot(splash[0], "splash.png")
                splash_seen = True
        main = [wid for wid, size in windows.items() if size == MAIN_SIZE]
        if main:
            break
        time.sleep(0.01)
    else:
        raise Failed("the main window did not appear")
    session.wait_for_lookup()
    return main[0], splash_seen


# --- the cases


# Notices that tell the user nothing, which the program keeps off the terminal: the runtime folder
# Qt picks when XDG_RUNTIME_DIR is unset (as under su), Qt WebEngine's settings, and Chromium's
# error log ("[pid:thread:time:ERROR:file.cc(line)] ...").
QUIET_NOTICES = (b"QStandardPaths: XDG_RUNTIME_DIR not set", b"qt.webenginecontext", b":ERROR:")


def case_road(args):
    """OK on the notice leads to the main window; the stand-in receives the lookup once, with the
    keys quarvel-report computes; the copy button puts exactly quarvel-report's report on the
    clipboard, twice. Started without XDG_RUNTIME_DIR, with a GPU process that cannot start
    (Chromium then draws in software, and at times logs an error of it) and with Chromium's
    developer tools on a port already taken (an error it logs every time), the program's terminal
    shows none of these idle notices."""
    session = Session(args, "road")
    taken = socket.socket()
    try:
        del session.env["XDG_RUNTIME_DIR"]
        session.env["QTWEBENGINE_CHROMIUM_FLAGS"] += " --gpu-launcher=/nonexistent"
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        session.env["QTWEBENGINE_REMOTE_DEBUGGING"] = f"127.0.0.1:{taken.getsockname()[1]}"
        main, splash_seen = open_main_window(session, screenshot_notice=True)
        if not splash_seen:
            print("note: the splash went by too fast for a screenshot")
        time.sleep(2)  # let the page finish and any second request arrive
        session.screenshot(main, "main-window.png")
        lookups = session.requests("/mc/quarvel.asp")
        check(len(lookups) == 1, f"expected one lookup request, got {lookups}")
        report, address = report_of_this_machine(args, session.env)
        check(query_keys(lookups[0]) == query_keys(address),
              f"the lookup keys differ:\n  page:   {query_keys(lookups[0])}\n"
              f"  report: {query_keys(address)}")
        for attempt in (1, 2):
            copied = session.copy(main)
            check(copied == report, f"copy {attempt}: the clipboard holds {copied!r}, "
                                    f"quarvel-report printed {report!r}")
        check(session.program.poll() is None, "the program ended")
        said = session.terminal()
        check(not any(notice in said for notice in QUIET_NOTICES),
              f"the terminal shows idle notices:\n{said.decode(errors='replace')}")
    finally:
        taken.close()
        session.close()


def case_chat(args):
    """The chat label and the banner each start the URL opener with the chat address as its one
    argument; an opener that succeeds is reaped, and shows nothing."""
    session = Session(args, "chat")
    try:
        session.stand_in_opener()
        main, _ = open_main_window(session)
        chat = f"http://{args.host}/support/UserPreChat.aspx?ref=CustomerScanWindow"
        for target, count in ((CHAT_LABEL, 1), (BANNER, 2)):
            session.click(main, target)
            calls = session.opener_calls(count)
            check([arguments for _, arguments in calls] == [["1", chat]] * count,
                  f"the opener was started as {calls}")
            session.reaped(calls[-1][0])
            session.copy(main)
        check(not session.windows_other_than([MAIN_SIZE]),
              f"a message box appeared: {session.visible_windows()}")
    finally:
        session.close()


def case_opener_fails(args):
    """An opener that starts, finds no browser and ends with a failure status, as xdg-open does on
    a desktop without one: the window answers while it runs, and its end shows "Browser Not
    found!!!" once, under the application title, for each click."""
    session = Session(args, "opener-fails")
    try:
        session.stand_in_opener(hold=True, status=3)
        main, _ = open_main_window(session)
        report, _ = report_of_this_machine(args, session.env)
        for target, count in ((BANNER, 1), (CHAT_LABEL, 2)):
            if count == 2:
                open(session.path("hold"), "w").close()
            session.click(main, target)
            pid = session.opener_calls(count)[-1][0]
            check(session.copy(main) == report, "the copy button failed while the opener ran")
            check(not session.windows_other_than([MAIN_SIZE]),
                  f"a message box came while the opener ran: {session.visible_windows()}")
            os.remove(session.path("hold"))
            boxes = wait_for("the message box", lambda: session.windows_other_than([MAIN_SIZE]))
            check(len(boxes) == 1, f"expected one message box: {session.visible_windows()}")
            check(not os.path.exists(f"/proc/{pid}"), f"the opener {pid} was not reaped")
            text = session.message_text(boxes[0])
            check(text == b"Browser Not found!!!", f"the message box reads {text!r}")
            session.key(boxes[0], "Return")
            wait_for("the message box to close",
                     lambda: not session.windows_other_than([MAIN_SIZE]))
            session.copy(main)
            check(not session.windows_other_than([MAIN_SIZE]),
                  f"a second message box appeared: {session.visible_windows()}")
        check(session.program.poll() is None, "the program ended")
        said = session.terminal()
        check(b"no method available" not in said,
              f"the opener's complaints reach the terminal:\n{said.decode(errors='replace')}")
    finally:
        session.close()


def case_no_opener(args):
    """Without a URL opener each click on the chat label or the banner shows "Browser Not
    found!!!" once, under the application title, and the window stays."""
    session = Session(args, "no-opener")
    try:
        session.program_path = session.path("empty")
        main, _ = open_main_window(session)
        for target, picture in ((CHAT_LABEL, "browser-not-found.png"), (BANNER, None)):
            session.click(main, target)
            boxes = wait_for("the message box", lambda: session.windows_other_than([MAIN_SIZE]))
            check(len(boxes) == 1, f"expected one message box: {session.visible_windows()}")
            if picture:
                time.sleep(0.3)
                session.screenshot(boxes[0], picture)
            text = session.message_text(boxes[0])
            check(text == b"Browser Not found!!!", f"the message box reads {text!r}")
            session.key(boxes[0], "Return")
            wait_for("the message box to close",
                     lambda: not session.windows_other_than([MAIN_SIZE]))
        check(session.program.poll() is None, "the program ended")
        check(session.find(MAIN_SIZE), "the main window is gone")
    finally:
        session.close()


def case_cancel(args, press=lambda session, notice: session.click(notice, CANCEL_BUTTON)):
    """Cancel on the notice ends the program at once, before anything is read or requested."""
    session = Session(args, "cancel")
    try:
        notice = session.start()
        press(session, notice)
        session.ended()
        check(session.program.returncode == 0, f"exit status {session.program.returncode}")
        check(not session.requests("/mc/quarvel.asp"), "the lookup page was requested")
    finally:
        session.close()


TYPICAL_LOOKUP = [("manufacturer", "Acme"), ("mdlname", "X100"), ("bName", "X100-MB"),
                  ("maxmemory", "4 GB"), ("totalslots", "4  (Currently Memory in 2 Slots)"),
                  ("memoryspeeds", "667 MHz,667 MHz,"), ("memorysize", "512 MB,512 MB,"),
                  ("processorspeed", "800"), ("site", "Brackenholme")]


def case_typical(args):
    """The windows on a scripted typical machine, every field filled: the lookup carries its
    nine keys in order, and a click on the second module selects it in all three lists."""
    session = Session(args, "typical")
    try:
        main, _ = open_main_window(session, program=args.typical)
        time.sleep(2)
        session.screenshot(main, "main-window-typical-machine.png")
        lookups = session.requests("/mc/quarvel.asp")
        check(len(lookups) == 1 and query_keys(lookups[0]) == TYPICAL_LOOKUP,
              f"the lookup requests: {lookups}")
        # For any row height from 10 to 19 pixels, these lines lie in the first and second rows.
        left, top, width, _ = MODULE_LISTS["slotsLst"]
        first_row, second_row = top + 6, top + 20
        session.click(main, (left + width // 2, second_row))
        selected = {}

        def all_on_the_second_row():
            picture = session.pixels(main)
            selected.update((name, highlighted_lines(picture, box))
                            for name, box in MODULE_LISTS.items())
            slots = selected["slotsLst"]
            return (second_row in slots and first_row not in slots and
                    all(lines == slots for lines in selected.values()))

        try:
            wait_for("the selection", all_on_the_second_row, timeout=5, interval=0.2)
        except Failed:
            raise Failed(f"a click on the second module selected these pixel lines, where "
                         f"{second_row} is in the second row and {first_row} in the first: "
                         f"{selected}") from None
        session.screenshot(main, "main-window-second-module.png")
    finally:
        session.close()


def legacy_firmware_tree(args, root):
    """The Lenovo laptop's firmware table under root, its product version written for Windows:
    "ThinkPad" and the Windows-1252 byte of "™"."""
    with open(os.path.join(args.dumps, "Lenovo-ThinkPad-T480.bin"), "rb") as dump:
        data = dump.read()
    tables = os.path.join(root, "sys/firmware/dmi/tables")
    os.makedirs(tables)
    with open(os.path.join(tables, "smbios_entry_point"), "wb") as entry:
        entry.write(data[:data[6]])
    with open(os.path.join(tables, "DMI"), "wb") as table:
        table.write(data[0x20:].replace(b"ThinkPad T480s", b"ThinkPad\x99T480s", 1))


def case_legacy_bytes(args):
    """On a machine whose firmware was written for Windows, the window shows "™" where Windows
    does: the copy button puts the report with "ThinkPad™" on the clipboard, exactly
    quarvel-report's report of the same machine."""
    session = Session(args, "legacy-bytes")
    try:
        root = session.path("machine")
        legacy_firmware_tree(args, root)
        main, _ = open_main_window(session, program=[args.captured, root])
        session.set_clipboard(b"-")
        session.click(main, COPY_BUTTON)
        copied = wait_for("the clipboard", lambda: session.clipboard() != b"-" and
                          session.clipboard(), timeout=10)
        check(b"\r\nSystem Version: ThinkPad\xe2\x84\xa2T480s\r\n" in copied,
              f"the clipboard holds {copied!r}")
        out = subprocess.run([args.report, "--root", root], env=session.env, capture_output=True,
                             check=True).stdout
        check(copied == out[:-2].rsplit(b"\r\n", 1)[0] + b"\r\n",
              f"the clipboard holds {copied!r}, quarvel-report printed {out!r}")
        time.sleep(2)
        session.screenshot(main, "main-window-legacy-bytes.png")
    finally:
        session.close()


def case_many_modules(args):
    """A server of 96 filled sockets, more modules than the retailer's page takes in its address:
    over the main window one message, under the application title, says what the page was not sent,
    in quarvel-report's words; the stand-in receives one lookup of at most 2,048 bytes of query
    string, with quarvel-report's keys; the window's lists and the copied report keep every
    module."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../bench"))
    import address_length  # noqa: E402  (lays out servers made of a captured machine's modules)
    session = Session(args, "many-modules")
    try:
        root = session.path("machine")
        address_length.lay_out(
            root, address_length.server(os.path.join(args.dumps, "GigaByte-X399.bin"), 96))
        run = subprocess.run([args.report, "--root", root], env=session.env, capture_output=True,
                             check=True)
        notice = run.stderr.decode().strip().removeprefix("quarvel-report: ")
        check("the first 81 of the 96 memory modules" in notice, f"quarvel-report said {notice!r}")
        report, address = run.stdout[:-2].rsplit(b"\r\n", 1)

        main, _ = open_main_window(session, program=[args.captured, root])
        boxes = wait_for("the message box", lambda: session.windows_other_than([MAIN_SIZE]))
        check(len(boxes) == 1, f"expected one message box: {session.visible_windows()}")
        text = session.message_text(boxes[0])
        check(text == (notice[0].upper() + notice[1:] + ".").encode(),
              f"the message box reads {text!r}")
        session.key(boxes[0], "Return")
        wait_for("the message box to close", lambda: not session.windows_other_than([MAIN_SIZE]))

        lookups = session.requests("/mc/quarvel.asp")
        check(len(lookups) == 1, f"expected one lookup request, got {lookups}")
        sent = urllib.parse.urlsplit(lookups[0]).query
        check(len(sent) <= 2048, f"the server received {len(sent)} bytes of query string")
        check(query_keys(lookups[0]) == query_keys(address.decode()),
              f"the lookup keys differ:\n  page:   {query_keys(lookups[0])}\n"
              f"  report: {query_keys(address.decode())}")
        copied = session.copy(main)
        check(copied == report + b"\r\n", f"the clipboard holds {copied!r}")
        check(copied.count(b"16384 MB,") == 96, "the report lists every module")
        session.screenshot(main, "main-window-many-modules.png")
    finally:
        session.close()


def case_root_sandbox(args):
    """Run by root with Qt WebEngine's sandbox on, OK on the notice shows a message under the
    application title that says what to do, instead of dying silently; its OK ends the program
    with status 1, and nothing is requested."""
    if os.geteuid() != 0:
        print("skipped: needs root")
        return SKIPPED
    session = Session(args, "root-sandbox")
    try:
        del session.env["QTWEBENGINE_DISABLE_SANDBOX"]
        session.click(session.start(), OK_BUTTON)
        boxes = wait_for("the message box",
                         lambda: session.windows_other_than([NOTICE_SIZE, SPLASH_SIZE]))
        check(len(boxes) == 1, f"expected one message box: {session.visible_windows()}")
        time.sleep(0.3)
        session.screenshot(boxes[0], "root-sandbox.png")
        text = session.message_text(boxes[0])
        check(text.startswith(b"Quarvel cannot show the retailer's page while it runs as root"),
              f"the message box reads {text!r}")
        session.key(boxes[0], "Return")
        session.ended()
        check(session.program.returncode == 1, f"exit status {session.program.returncode}")
        check(not session.requests("/mc/quarvel.asp"), "the lookup page was requested")
    finally:
        session.close()


def case_escape(args):
    """Esc on the notice is its Cancel button."""
    case_cancel(args, press=lambda session, notice: session.key(notice, "Escape"))


# --- the keyboard and assistive technology


def picture(session, window, height=None):
    """The window's pixels as bytes, above the given height when given (the page changes on its
    own, so the focus is judged above it)."""
    shot = subprocess.run(["xwd", "-silent", "-id", window], env=session.env, capture_output=True,
                          check=True).stdout
    crop = ["-crop", f"10000x{height}+0+0"] if height else []
    return subprocess.run(["convert", "xwd:-", *crop, "-depth", "8", "rgb:-"], input=shot,
                          capture_output=True, check=True).stdout


def settled(capture):
    """What capture() returns once two captures in a row agree: on a loaded machine a window may
    still be drawing when it is captured."""
    last = [capture()]

    def same():
        shot = capture()
        if shot == last[0]:
            return shot
        last[0] = shot
        return None
    return wait_for("the window to settle", same, timeout=30, interval=0.2)


def settled_picture(session, window, height=None):
    """picture(session, window, height) once two captures in a row agree."""
    return settled(lambda: picture(session, window, height))


def check_same_picture(session, window, before, name, height=None):
    """Checks that the window, once settled, shows the picture before (from settled_picture with
    the same height). If not, says where and how much it differs, and keeps both pictures in the
    output folder as NAME-before.png and NAME-after.png."""
    after = settled_picture(session, window, height)
    if after == before:
        return
    width = session.visible_windows()[window][0]
    rows = len(before) // (3 * width)
    changed = [(i // 3 % width, i // 3 // width) for i in range(0, min(len(before), len(after)), 3)
               if before[i:i + 3] != after[i:i + 3]]
    os.makedirs(session.args.out, exist_ok=True)
    for when, shot in (("before", before), ("after", after)):
        subprocess.run(["convert", "-size", f"{width}x{len(shot) // (3 * width)}", "-depth", "8",
                        "rgb:-", os.path.join(session.args.out, f"{name}-{when}.png")],
                       input=shot, check=True)
    where = "nowhere in common (the sizes differ)"
    if changed:
        xs, ys = [x for x, _ in changed], [y for _, y in changed]
        where = f"x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}"
    raise Failed(f"{name}: the window looks different: {len(changed)} of {width}x{rows} pixels "
                 f"differ, at {where}; the pictures are {name}-before.png and {name}-after.png "
                 f"in {session.args.out}")


def settled_pixels(session, window):
    """session.pixels(window) once two captures in a row agree."""
    return settled(lambda: session.pixels(window))


def press(session, window, keys):
    for key in keys.split():
        session.key(window, key)


# Keys on the notice, and what they lead to: "ok" the splash or main window, "ended" the end of
# the program with nothing requested, "nothing" the notice as it was. The focus starts on the
# text; one Tab moves it to OK, two to Cancel.
NOTICE_KEYS = [("Return", "ok"), ("KP_Enter", "ok"), ("Tab Return", "ok"),
               ("Tab KP_Enter", "ok"), ("Tab space", "ok"), ("Tab Tab Return", "ended"),
               ("Tab Tab KP_Enter", "ended"), ("Tab Tab space", "ended"), ("Escape", "ended"),
               ("Tab Escape", "ended"), ("x y z BackSpace Delete ctrl+v", "nothing")]


def case_notice_keys(args, theme=None):
    """The notice's keys, each on a fresh start: Enter and Space press the focused button, so
    Enter on Cancel declines as its click does (the program ends, nothing is sent to the
    retailer's host); Enter on the text is OK; Esc is Cancel; typing, deleting or pasting into the
    notice text changes nothing on the screen. With theme, under that Qt platform theme."""
    for keys, effect in NOTICE_KEYS:
        session = Session(args, "notice-keys")
        try:
            if theme:
                session.env["QT_QPA_PLATFORMTHEME"] = theme
            notice = session.start()
            before = settled_picture(session, notice)
            session.set_clipboard(b"pasted")
            press(session, notice, keys)
            if effect == "ok":
                wait_for(f"the splash or main window after {keys}",
                         lambda: session.find(SPLASH_SIZE) or session.find(MAIN_SIZE))
            elif effect == "ended":
                session.ended()
                check(session.program.returncode == 0,
                      f"{keys}: exit status {session.program.returncode}")
                check(not session.requests("/mc/quarvel.asp"), f"{keys}: the page was requested")
                check(not os.path.exists(session.request_log) or
                      not open(session.request_log).read(),
                      f"{keys}: the retailer's host was sent {open(session.request_log).read()!r}")
            else:
                time.sleep(0.5)
                check(session.program.poll() is None, f"{keys}: the program ended")
                check_same_picture(session, notice, before, "notice-keys-typed")
        finally:
            session.close()
        print(f"{keys}: {effect}")


def gtk_platform_theme():
    """Whether Qt's GTK platform theme (qt6-gtk-platformtheme) is installed."""
    import glob
    return bool(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"))


def case_notice_keys_gtk(args):
    """The notice's keys under Qt's GTK platform theme, as on a GNOME desktop that sets it."""
    if not gtk_platform_theme():
        print("skipped: needs qt6-gtk-platformtheme")
        return SKIPPED
    case_notice_keys(args, theme="gtk3")


MAIN_STOPS = 22  # the main window's stops before the page: 17 facts, 3 lists, chat, copy
CHAT_STOP = 20  # Tabs from the first fact to the chat label
ABOVE_THE_PAGE = (6000 - 120) // TWIPS_PER_PIXEL


def case_keyboard(args):
    """The main window by the keyboard alone: the notice's Enter opens it with the first fact's
    focus showing; each Tab moves a focus frame the pixels show to a new stop above the page, in a
    picture unlike every other; Enter and Space on the chat label each start the URL opener with
    the chat address."""
    session = Session(args, "keyboard")
    try:
        session.stand_in_opener()
        main = session.accept_notice()
        session.wait_for_lookup()
        time.sleep(1)
        start = picture(session, main, ABOVE_THE_PAGE)
        pictures = [start]
        for stop in range(1, MAIN_STOPS):
            session.key(main, "Tab")
            try:
                pictures.append(wait_for(f"Tab {stop} to show a new focus", lambda: (
                    shot := picture(session, main, ABOVE_THE_PAGE)) not in pictures and shot,
                    timeout=5, interval=0.1))
            except Failed:
                raise Failed(f"Tab {stop}: no new focus shows") from None
        session.screenshot(main, "main-window-focus-on-copy.png")
        press(session, main, " ".join(["shift+Tab"] * (MAIN_STOPS - 1)))
        wait_for("the first fact to show its focus as at the start",
                 lambda: picture(session, main, ABOVE_THE_PAGE) == pictures[0], timeout=5)
        press(session, main, " ".join(["Tab"] * CHAT_STOP))
        wait_for("the walk back and forth to reach the chat label again",
                 lambda: picture(session, main, ABOVE_THE_PAGE) == pictures[CHAT_STOP], timeout=5)
        session.screenshot(main, "main-window-focus-on-chat.png")
        chat = f"http://{args.host}/support/UserPreChat.aspx?ref=CustomerScanWindow"
        for count, key in ((1, "Return"), (2, "space")):
            session.key(main, key)
            calls = session.opener_calls(count)
            check([arguments for _, arguments in calls] == [["1", chat]] * count,
                  f"{key}: the opener was started as {calls}")
        check(not session.windows_other_than([MAIN_SIZE]),
              f"a message box appeared: {session.visible_windows()}")
    finally:
        session.close()


def case_enter_on_values(args):
    """Enter presses only the focused button. On the first facts it does nothing, before and after
    the copy button had the focus, which then looks as it did before; on the copy button it copies
    the report. Each time the chat label's Enter, pressed after, starts the URL opener: the keys
    before it were handled by then, and the clipboard still holds what it held."""
    session = Session(args, "enter-on-values")
    try:
        session.stand_in_opener()
        main = session.accept_notice()
        session.wait_for_lookup()
        start = settled_picture(session, main, ABOVE_THE_PAGE)
        report, _ = report_of_this_machine(args, session.env)
        session.set_clipboard(b"-")
        to_chat = " ".join(["Tab"] * (CHAT_STOP - 1))
        press(session, main, f"Return KP_Enter Tab Return {to_chat} Return")
        session.opener_calls(1)
        check(session.clipboard() == b"-",
              f"Enter on a fact replaced the clipboard: {session.clipboard()[:60]!r}")
        press(session, main, "Tab Return")
        wait_for("the copy button's report", lambda: session.clipboard() == report, timeout=10)
        session.set_clipboard(b"-")
        press(session, main, " ".join(["shift+Tab"] * (CHAT_STOP + 1)))
        check_same_picture(session, main, start, "enter-on-values-back-on-the-first-fact",
                           ABOVE_THE_PAGE)
        press(session, main, f"Return Tab Return {to_chat} Return")
        session.opener_calls(2)
        check(session.clipboard() == b"-", "after the copy button had the focus, Enter on a fact "
              f"replaced the clipboard: {session.clipboard()[:60]!r}")
    finally:
        session.close()


# --- the colours under the desktop's themes


# Themes a desktop may give Qt: the environment each needs. Qt's GTK platform theme takes GTK's
# colours (GTK_THEME chooses the theme and its dark variant); QT_STYLE_OVERRIDE=Fusion draws them
# with Qt's own Fusion style.
THEMES = [("default", {}),
          ("gtk Adwaita", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita"}),
          ("gtk Adwaita:dark", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}),
          ("gtk HighContrast", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "HighContrast"}),
          ("gtk HighContrast:dark",
           {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "HighContrast:dark"}),
          ("gtk HighContrastInverse",
           {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "HighContrastInverse"}),
          ("Fusion, dark", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark",
                            "QT_STYLE_OVERRIDE": "Fusion"})]

# The value rows of the main window's frames, in twips: each frame's left and top within the
# window's client area (Frame1 sits at 0,-120), and its number of rows.
VALUE_FRAMES = [(120, 0, 5), (120, 2040, 4), (6240, 0, 2), (6240, 960, 2), (6240, 2040, 4)]
CAPTION_LEFT, CAPTION_WIDTH, VALUE_LEFT, VALUE_WIDTH, ROW_HEIGHT = 240, 1275, 1560, 3375, 255


def value_rows():
    """Each row's caption and value rectangles, in pixels: left, top, width, height."""
    def box(left, top, width):
        return (left // TWIPS_PER_PIXEL, top // TWIPS_PER_PIXEL, width // TWIPS_PER_PIXEL,
                ROW_HEIGHT // TWIPS_PER_PIXEL)
    for frame_left, frame_top, rows in VALUE_FRAMES:
        for row in range(rows):
            top = frame_top + 240 + row * 360
            yield (box(frame_left + CAPTION_LEFT, top, CAPTION_WIDTH),
                   box(frame_left + VALUE_LEFT, top, VALUE_WIDTH))


def luminance(pixel):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (channel(value) for value in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    darker, lighter = sorted((luminance(a), luminance(b)))
    return (lighter + 0.05) / (darker + 0.05)


def text_contrast(picture, box):
    """The contrast of a text with its background, from the pixels of its rectangle: the
    background is the commonest colour, the text the colour that stands out most from it (the
    core of a stroke, which smoothing does not touch)."""
    left, top, width, height = box
    pixels = [pixel for row in picture[top:top + height] for pixel in row[left:left + width]]
    background = max(set(pixels), key=pixels.count)
    return max(contrast(pixel, background) for pixel in pixels), background


def frame_contrast(picture, box):
    """The contrast of a focus frame drawn on the edge of the rectangle with the colour just
    inside it, from the right half of its top edge and its right edge, away from the text."""
    left, top, width, height = box
    inside = picture[top + height // 2][left + width - 4]
    edge = picture[top][left + width // 2:left + width] + [
        row[left + width - 1] for row in picture[top:top + height]]
    return max(contrast(pixel, inside) for pixel in edge)


# The first fact's value label, in pixels: the first row of Frame2, 4215 twips wide.
FIRST_FACT = ((120 + VALUE_LEFT) // TWIPS_PER_PIXEL, 240 // TWIPS_PER_PIXEL,
              4215 // TWIPS_PER_PIXEL, ROW_HEIGHT // TWIPS_PER_PIXEL)


def case_themes(args):
    """The main window under light, dark and high-contrast themes, opened from the notice by the
    keyboard so that the first fact shows its focus: every caption, value and the chat label, and
    the first fact's focus frame, measured from the screenshot, keep a contrast of at least 4.5:1
    with their background (WCAG 2.1, level AA)."""
    if not gtk_platform_theme():
        print("skipped: needs qt6-gtk-platformtheme")
        return SKIPPED
    failures = []
    print(f"{'theme':24} {'captions':>9} {'values':>7} {'chat':>6} {'focus':>6}  background")
    for theme, env in THEMES:
        session = Session(args, "themes")
        try:
            session.env.update(env)
            main = session.accept_notice(args.typical)
            time.sleep(2)
            session.screenshot(main, f"main-window-theme-{theme.replace(' ', '-')}.png")
            picture = session.pixels(main)
        finally:
            session.close()
        captions, values = [], []
        for caption, value in value_rows():
            captions.append(text_contrast(picture, caption)[0])
            values.append(text_contrast(picture, value)[0])
        left, top = FRAME8[0] + 120, FRAME8[1] + 1440
        chat, background = text_contrast(
            picture, (left // TWIPS_PER_PIXEL, top // TWIPS_PER_PIXEL, 3855 // TWIPS_PER_PIXEL,
                      240 // TWIPS_PER_PIXEL))
        focus = frame_contrast(picture, FIRST_FACT)
        print(f"{theme:24} {min(captions):9.2f} {min(values):7.2f} {chat:6.2f} {focus:6.2f}  "
              f"#{bytes(background).hex()}")
        for what, ratio in (("a caption", min(captions)), ("a value", min(values)),
                            ("the chat label", chat), ("the focus frame", focus)):
            if ratio < 4.5:
                failures.append(f"{theme}: {what} has a contrast of {ratio:.2f}:1")
    check(not failures, "; ".join(failures))


def start_session_bus(session, always_on=True):
    """A D-Bus session bus of the case's own, which starts the accessibility bus on demand, for
    the program and for this script's AT-SPI client. With always_on, Qt's accessibility is on
    whatever the desktop says."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                           env=session.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True)
    session.processes.append(bus)
    address = bus.stdout.readline().strip()
    check(address, "dbus-daemon did not start")
    for env in (session.env, os.environ):
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        if always_on:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    os.environ["DISPLAY"] = session.display


def announce_assistive_technology(session, status):
    """What a desktop does when a screen reader or other assistive technology starts: its
    accessibility bus running, and the bus's status property (IsEnabled, or ScreenReaderEnabled)
    set true."""
    def bus(*arguments):
        return session.x("gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                         "--object-path", "/org/a11y/bus", *arguments)
    bus("--method", "org.a11y.Bus.GetAddress")  # starts the accessibility bus
    if status:
        bus("--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", status,
            "<true>")
        said = bus("--method", "org.freedesktop.DBus.Properties.Get", "org.a11y.Status", status)
        check(b"true" in said, f"{status} is {said!r}")


def accessible_rows(window):
    """The window's tree as (role, name, labelled by) rows, and the accessible of each name."""
    import pyatspi
    rows, named = [], {}
    pending = [window]
    while pending:
        node = pending.pop()
        labels = sorted(target.name for relation in node.getRelationSet()
                        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                        for target in (relation.getTarget(i)
                                       for i in range(relation.getNTargets())))
        rows.append((node.getRoleName(), node.name, labels))
        named.setdefault(node.name, node)
        pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return rows, named


def accessible_window(title, size, timeout=30.0):
    import pyatspi

    def found():
        for app in pyatspi.Registry.getDesktop(0):
            for window in (app or []):
                if window and window.name == title:
                    extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    if (extents.width, extents.height) == size:
                        return window
        return None
    return wait_for(f"the accessible window of size {size}", found, timeout, interval=0.5)


# What a screen reader finds in each window: (role, name, the names that label it) rows, on the
# scripted typical machine. A fact is named by its value and labelled by its caption (and its
# frame), so that a screen reader says the caption once; the lists are named by their headings
# (Qt's list views report no relation); the chat label and the banner are links.
NOTICE_ROWS = [("text", "Notice", []), ("push button", "OK", []),
               ("push button", "Cancel", [])]
MAIN_ROWS = [
    ("label", "Acme", ["Manufacturer", "System"]),
    ("label", "X100", ["Model", "System"]),
    ("label", "SN-0042", ["Identifying No", "System"]),
    ("label", "Acme Processor 800", ["Name", "Processor"]),
    ("label", "Acme Boards", ["Manufacturer", "Motherboard"]),
    ("label", "X100-MB", ["Model", "Motherboard"]),
    ("label", "Acme BIOS Ltd", ["Bios", "Manufacturer"]),
    ("label", "1.02", ["Bios", "Version"]),
    ("list", "Slots", []),
    ("list", "Memory Size", []),
    ("list", "Memory Speed", []),
    ("link", "Need Help? Chat Online", []),
    ("link", "Click Here to Chat with Our Customer Representative", []),
    ("push button", "Copy System Info To Clipboard", []),
]


def case_accessibility(args):
    """The windows as AT-SPI shows them to a screen reader: the rows above are there; each of the
    17 facts is labelled by its caption and named by its value alone, so the caption is said once;
    Command1 is nowhere; the links' press action
    starts the URL opener with the chat address."""
    session = Session(args, "accessibility")
    try:
        start_session_bus(session)
        session.stand_in_opener()
        notice = session.start(args.typical)
        rows, _ = accessible_rows(accessible_window(TITLE, NOTICE_SIZE))
        missing = [row for row in NOTICE_ROWS if row not in rows]
        check(not missing, f"the notice lacks {missing}; it shows {rows}")
        session.key(notice, "Return")
        session.window(MAIN_SIZE, "the main window")
        rows, named = accessible_rows(accessible_window(TITLE, MAIN_SIZE))
        missing = [row for row in MAIN_ROWS if row not in rows]
        check(not missing, f"the main window lacks {missing}; it shows {rows}")
        check(not [row for row in rows if "Command1" in row[1]], f"Command1 is shown: {rows}")
        frames = {name for role, name, labels in rows if role == "panel"}
        facts = [(name, labels) for role, name, labels in rows
                 if role == "label" and set(labels) - frames]
        check(len(facts) == 17, f"expected 17 facts labelled by their captions: {facts}")
        for name, labels in facts:
            check(name.strip() and not any(name.startswith(label) for label in labels),
                  f"{name!r}, labelled by {labels}, says its caption twice or names nothing")
        chat = f"http://{args.host}/support/UserPreChat.aspx?ref=CustomerScanWindow"
        for count, link in ((1, "Click Here to Chat with Our Customer Representative"),
                            (2, "Need Help? Chat Online")):
            actions = named[link].queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            check("Press" in names, f"{link!r} has the actions {names}")
            actions.doAction(names.index("Press"))
            calls = session.opener_calls(count)
            check([arguments for _, arguments in calls] == [["1", chat]] * count,
                  f"{link!r}: the opener was started as {calls}")
    finally:
        session.close()


def case_accessible_notice_text(args):
    """The notice's text as a screen reader reads it through AT-SPI's text interface: line by
    line by offset, each line within one paragraph and the lines together the whole text; and by
    the caret, which starts on the first line and which each Down moves to the next line's start,
    down to the last."""
    import pyatspi
    session = Session(args, "accessible-notice-text")
    try:
        start_session_bus(session)
        notice = session.start(args.typical)
        _, named = accessible_rows(accessible_window(TITLE, NOTICE_SIZE))
        text = named["Notice"].queryText()
        whole = text.getText(0, -1)
        starts, offset = [], 0
        while offset < text.characterCount:
            line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
            check(start <= offset < end and line == whole[start:end],
                  f"at {offset}, the line {line!r} runs from {start} to {end}")
            check("\n" not in line.rstrip("\n"), f"the line {line!r} joins two paragraphs")
            starts.append(start)
            offset = end
        check(len(starts) > whole.count("\n") + 1, f"{len(starts)} lines for {whole!r}")
        check(text.caretOffset == 0, f"the caret starts at {text.caretOffset}")
        for start in starts[1:]:
            session.key(notice, "Down")
            wait_for(f"the caret at the start of the line at {start}",
                     lambda: text.caretOffset == start, timeout=10)
        print(f"the notice's {len(starts)} lines read by the caret")
    finally:
        session.close()


# The stand-in's lookup page as AT-SPI shows it within the page's document: (role, name) rows,
# the paragraph's name the start of its text.
PAGE_TITLE = "Compatible memory upgrades (local stand-in)"
PAGE_ROWS = [("heading", PAGE_TITLE), ("paragraph", "The retailer's page would list the memory"),
             ("table row header", "manufacturer"), ("table cell", "Acme"),
             ("table row header", "mdlname"), ("table cell", "X100"),
             ("link", "Ask about this memory"), ("link", "read how to fit it")]


def application_windows(title):
    """The top-level accessibles of the program's application on the accessibility bus, once it is
    there, as (role, name); None while it is not."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        windows = [(window.getRoleName(), window.name) for window in (app or []) if window]
        if app and (None, title) in [(None, name) for _, name in windows]:
            return windows
    return None


def page_document(window):
    """The page's document within the window's tree, once the page has filled it."""
    import pyatspi
    pending = [window]
    while pending:
        node = pending.pop()
        if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB and node.childCount:
            return node
        pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return None


def document_rows(document):
    """The document's tree as (role, name) rows, a node without a name named by its children's
    texts, and which rows are focused."""
    import pyatspi
    rows, focused, pending = [], [], [document]
    while pending:
        node = pending.pop(0)
        name = node.name or "".join(node.getChildAtIndex(i).name or ""
                                    for i in range(node.childCount))
        rows.append((node.getRoleName(), name))
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node != document:
            focused.append(rows[-1])
        pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return rows, focused


def focused_in(window):
    """The accessibles of the window's tree outside the page's document that have the focus."""
    import pyatspi
    focused, pending = [], [window]
    while pending:
        node = pending.pop()
        if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
            continue
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() not in (
                pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_FILLER):
            focused.append((node.getRoleName(), node.name))
        pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return focused


def case_accessible_page(args, status="IsEnabled"):
    """The retailer's page as a screen reader meets it, with no setting of the program's or Qt's:
    a desktop whose accessibility bus says an assistive technology is active (status true) gets
    the page's document, named after the page's title, holding its heading, paragraph, table
    cells and links; the application's windows are exactly the program's, the main window a frame
    (a screen reader reads a dialog's loose texts as its message when it opens), with no hidden
    window of Qt WebEngine's. Tab moves from the copy button into the page's links, one after the
    other, and back out to the first fact. (One session a process: the AT-SPI client keeps its
    first bus.)"""
    session = Session(args, "accessible-page")
    try:
        start_session_bus(session, always_on=False)
        announce_assistive_technology(session, status)
        main = session.accept_notice(args.typical)
        window = accessible_window(TITLE, MAIN_SIZE)
        document = wait_for("the page's document to fill", lambda: page_document(window))
        check(document.name == PAGE_TITLE, f"the page's document is named {document.name!r}")
        rows = wait_for("the page's links", lambda: (rows := document_rows(document)[0])
                        and ("link", "read how to fit it") in rows and rows)
        missing = [row for row in PAGE_ROWS
                   if not any(role == row[0] and name.startswith(row[1]) for role, name in rows)]
        check(not missing, f"the page lacks {missing}; it shows {rows}")
        check(application_windows(TITLE) == [("frame", TITLE)],
              f"the application's windows are {application_windows(TITLE)}")
        print(f"{status}: the page's document {document.name!r} holds {len(rows)} accessibles")
        press(session, main, " ".join(["Tab"] * MAIN_STOPS))
        for link in ("Ask about this memory", "read how to fit it"):
            wait_for(f"the focus on the link {link!r}",
                     lambda: document_rows(document)[1] == [("link", link)], timeout=10)
            session.screenshot(main, f"main-window-focus-on-page-link-{link.split()[0]}.png")
            check(not focused_in(window), f"{link!r} and {focused_in(window)} are focused")
            session.key(main, "Tab")
        wait_for("the focus back on the first fact",
                 lambda: focused_in(window) == [("label", "Acme")], timeout=10)
        check(not document_rows(document)[1],
              f"a link keeps the focus: {document_rows(document)[1]}")
    finally:
        session.close()


def focus_events():
    """Starts recording AT-SPI's focus events, in their order, as a screen reader gets them:
    returns a function that hands out those recorded so far as (role, name) of the object that
    gained the focus."""
    import pyatspi
    from gi.repository import GLib
    gained = []

    def heard(event):
        if event.detail1 == 1:
            gained.append((event.source.getRoleName(), event.source.name))
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")

    def so_far():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return list(gained)
    return so_far


def case_accessible_page_focus(args):
    """What a screen reader hears as Tab moves into the page, through its links and out to the
    first fact: the last object to gain the focus before each Tab is the one that has it (each
    link, never the page's document after it)."""
    session = Session(args, "accessible-page-focus")
    try:
        start_session_bus(session, always_on=False)
        announce_assistive_technology(session, "ScreenReaderEnabled")
        main = session.accept_notice(args.typical)
        window = accessible_window(TITLE, MAIN_SIZE)
        document = wait_for("the page's document to fill", lambda: page_document(window))
        wait_for("the page's links", lambda: ("link", "read how to fit it")
                 in document_rows(document)[0])
        heard = focus_events()
        press(session, main, " ".join(["Tab"] * MAIN_STOPS))
        stops = [("link", "Ask about this memory"), ("link", "read how to fit it"),
                 ("label", "Acme")]
        for stop in stops:
            wait_for(f"{stop} heard", lambda: stop in heard(), timeout=10)
            if stop != stops[-1]:
                session.key(main, "Tab")
        said = heard()
        said = said[said.index(stops[0]):]
        for stop, following in zip(stops, stops[1:]):
            before_next = said[:said.index(following)]
            check(before_next[-1] == stop,
                  f"on {stop} a screen reader last hears {before_next[-1]}: {said}")
        print(f"heard from the first link on: {said}")
    finally:
        session.close()


def case_accessibility_off(args):
    """Where the desktop's accessibility bus runs but says no assistive technology is active, the
    program stays off it (and Qt WebEngine's accessibility, which follows Qt's, stays off)."""
    session = Session(args, "accessibility-off")
    try:
        start_session_bus(session, always_on=False)
        announce_assistive_technology(session, None)
        session.accept_notice(args.typical)
        session.wait_for_lookup()
        time.sleep(3)
        check(application_windows(TITLE) is None,
              f"the program is on the accessibility bus: {application_windows(TITLE)}")
    finally:
        session.close()


# The page's place in the main window, in pixels: left, top, width, height.
PAGE = tuple(twips // TWIPS_PER_PIXEL for twips in (120, -120 + 6000 + 240, 11535, 4335))
FIRST_PAGE_LINK = (PAGE[0] + 82, PAGE[1] + 260)  # "Ask about this memory", below the table


def case_page_link(args):
    """A click on a link of the page follows it, in the page: the stand-in receives its request.
    (The page draws in a hidden window of Qt WebEngine's, which the program keeps out of what
    assistive technology sees; it still takes the page's clicks.)"""
    session = Session(args, "page-link")
    try:
        main = session.accept_notice(args.typical)
        session.wait_for_lookup()
        time.sleep(2)
        session.click(main, FIRST_PAGE_LINK)
        wait_for("the link's request", lambda: session.requests("/support/UserPreChat.aspx"))
        session.screenshot(main, "main-window-page-link-followed.png")
    finally:
        session.close()


def case_empty_page_focus(args):
    """A page with nothing on it to focus is still a stop of the Tab key, which shows a frame
    around the page, on its edge; the next Tab leaves it for the first fact and the page is drawn
    as before."""
    session = Session(args, "empty-page-focus", stand_in_options=["--blank"])
    try:
        main = session.accept_notice(args.typical)
        session.wait_for_lookup()
        time.sleep(2)
        press(session, main, " ".join(["Tab"] * (MAIN_STOPS - 1)))
        before = settled_pixels(session, main)
        session.key(main, "Tab")
        framed = wait_for("the page's frame", lambda: (
            shot := settled_pixels(session, main)) != before and shot, timeout=10)
        session.screenshot(main, "main-window-focus-on-empty-page.png")
        left, top, width, height = PAGE
        changed = {(x, y) for y in range(top, top + height) for x in range(left, left + width)
                   if framed[y][x] != before[y][x]}
        inner = [(x, y) for x, y in changed
                 if left + 3 <= x < left + width - 3 and top + 3 <= y < top + height - 3]
        check(not inner, f"the page changed inside its edge at {sorted(inner)[:10]}")
        edge = [x for x in range(left, left + width) if (x, top + 1) in changed
                or (x, top) in changed or (x, top + 2) in changed]
        check(len(edge) > width // 3, f"the page's top edge shows no frame: {len(edge)} pixels")
        session.key(main, "Tab")
        wait_for("the first fact's focus", lambda: settled_pixels(session, main) != framed,
                 timeout=10)
        after = settled_pixels(session, main)
        stays = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                 if after[y][x] != before[y][x]]
        if stays:
            for name, rows in (("before", before), ("after", after)):
                session.keep_pixels(rows, f"empty-page-focus-{name}.png")
            xs, ys = [x for x, _ in stays], [y for _, y in stays]
            raise Failed(f"the frame stays after the focus left: {len(stays)} pixels of the page "
                         f"differ, at x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}; the "
                         f"pictures are empty-page-focus-before.png and -after.png in "
                         f"{args.out}")
        print(f"the frame: {len(changed)} pixels on the page's edge")
    finally:
        session.close()


# --- a page that cannot be loaded


def shown_texts(window):
    """The labels of the window's tree that are on the screen (they and all that hold them
    showing), by name, and whether the page's document is on the screen so."""
    import pyatspi
    texts, document_shown, pending = [], False, [window]
    while pending:
        node = pending.pop()
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
            document_shown = True
        elif node.getRole() == pyatspi.ROLE_LABEL:
            texts.append(node.name)
        pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return texts, document_shown


def page_failure_words():
    """The heading and the paragraph the program shows in place of a page that failed, from its
    source."""
    import re
    source = open(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                               "../../forms/page_failure.h")).read()
    def constant(name):
        body = re.search(name + r" =\s*((?:\s*\"[^\"]*\")+);", source).group(1)
        return "".join(re.findall(r'"([^"]*)"', body))
    return constant("kPageFailureTitle"), constant("kPageFailureText")


def case_page_fails(args, how):
    """A page that cannot be loaded gives way, in the page area, to the program's own words: a
    screen reader finds its heading and paragraph on the screen and no page's document; then the
    copy button still copies the report, the chat label starts the URL opener, and the close box
    ends the program with status 0. how: "refused" (nothing listens where the page's proxy is),
    or "error" (the server answers the lookup with status 500)."""
    session = Session(args, f"page-fails-{how}",
                      stand_in_options=["--status", "500"] if how == "error" else [])
    try:
        start_session_bus(session)
        session.stand_in_opener()
        with contextlib.closing(socket.socket()) as held:
            if how == "refused":
                held.bind(("127.0.0.1", 0))  # held, not listening: the connection is refused
                session.env["QTWEBENGINE_CHROMIUM_FLAGS"] = (
                    f"--proxy-server=http://127.0.0.1:{held.getsockname()[1]}")
            main = session.accept_notice()
            if how == "error":
                session.wait_for_lookup()
            window = accessible_window(TITLE, MAIN_SIZE)
            heading, paragraph = page_failure_words()
            texts, document_shown = wait_for(
                "the program's words in the page area",
                lambda: (found := shown_texts(window)) and paragraph in found[0] and found)
        check(heading in texts, f"the heading is not on the screen: {texts}")
        check(not document_shown, "the page's document is still on the screen")
        session.screenshot(main, f"main-window-page-{how}.png")
        report, _ = report_of_this_machine(args, session.env)
        check(session.copy(main) == report, "the clipboard does not hold the report")
        session.click(main, CHAT_LABEL)
        session.opener_calls(1)
        close_box(session, main)
        session.ended()
        check(session.program.returncode == 0,
              f"closing the main window ended the program with status {session.program.returncode}")
    finally:
        session.close()


# --- Wayland


class WestonSession(Session):
    """A Wayland desktop: weston on the X server, with XWayland. The program, started with both
    WAYLAND_DISPLAY and DISPLAY as on a GNOME Wayland session, shows its windows through XWayland,
    where the tools reach them as before."""

    def start_x_server(self):
        self.outer_display = super().start_x_server()
        runtime = self.path("weston-runtime")
        os.mkdir(runtime, 0o700)
        self.weston_log = self.path("weston.log")
        self.wayland_display = os.path.join(runtime, "wayland-quarvel")
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--xwayland", "--idle-time=0",
             "--width=1280", "--height=1024", "--socket=wayland-quarvel",
             f"--log={self.weston_log}"],
            env=dict(os.environ, DISPLAY=self.outer_display, XDG_RUNTIME_DIR=runtime),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(weston)

        def xwayland():
            check(weston.poll() is None, f"weston ended: {self.weston_said()}")
            for line in self.weston_said().splitlines():
                if "xserver listening on display" in line:
                    return line.rsplit(" ", 1)[1]
            return None
        return wait_for("weston's XWayland", xwayland, timeout=30)

    def weston_said(self):
        if not os.path.exists(self.weston_log):
            return ""
        with open(self.weston_log, errors="replace") as log:
            return log.read()

    def copy(self, main):
        """The copy button's text, read by a Wayland client: weston's window manager hands the
        X clipboard to Wayland (asked gently: it leaks a pipe on each request it bridges)."""
        self.click(main, COPY_BUTTON)
        return wait_for("the clipboard on Wayland", lambda: subprocess.run(
            ["wl-paste", "--no-newline"], env=self.env, capture_output=True).stdout,
            timeout=10, interval=0.5)

    def close(self):
        if sys.exc_info()[0]:
            print("weston's log ends:\n" + "".join(self.weston_said().splitlines(True)[-15:]),
                  file=sys.stderr)
        super().close()

    def tools_env(self):
        env = super().tools_env()
        env["WAYLAND_DISPLAY"] = self.wayland_display
        env["XDG_SESSION_TYPE"] = "wayland"
        return env


def close_box(session, window):
    """What a window manager's close box does: WM_DELETE_WINDOW sent to the window. Weston's
    window manager sends it when its close box is clicked, but takes no request to close from a
    tool (wmctrl), and where it draws the close box is not where XWayland puts the window."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):  # XClientMessageEvent, padded to an XEvent
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]

    display = x11.XOpenDisplay(session.env["DISPLAY"].encode())
    check(display, "the X display cannot be opened")
    try:
        client_message = 33
        event = ClientMessage(type=client_message, display=display, window=int(window),
                              message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        check(x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event)),
              "WM_DELETE_WINDOW could not be sent")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


def case_weston(args):
    """The road on a Wayland desktop (weston with XWayland): OK on the notice, the page
    requested, the copy button's report read by a Wayland client, the chat label's opener; then
    three maximise attempts through the window manager leave the program running and the window
    as it was, with no protocol error on its terminal or in weston's log and no warning of Qt's;
    last, the close box ends the program with status 0."""
    if not shutil.which("weston") or not shutil.which("Xwayland"):
        print("skipped: needs weston and xwayland")
        return SKIPPED
    session = WestonSession(args, "weston")
    try:
        session.stand_in_opener()
        notice = session.start()
        session.click(notice, OK_BUTTON)
        main = session.window(MAIN_SIZE, "the main window")
        session.wait_for_lookup()
        report, _ = report_of_this_machine(args, session.env)
        check(session.copy(main) == report, "the clipboard does not hold the report")
        session.click(main, CHAT_LABEL)
        session.opener_calls(1)
        before = settled_picture(session, main, ABOVE_THE_PAGE)
        for attempt in range(3):
            # What the title bar's double click or a maximise key asks of the window manager.
            # Weston's window manager ignores the fixed size and stretches the window: harmless
            # under X, where the program keeps its layout, and undone by restoring it.
            session.x("wmctrl", "-i", "-r", main, "-b", "add,maximized_vert,maximized_horz")
            time.sleep(1)
            check(session.program.poll() is None, f"attempt {attempt + 1}: the program ended")
            session.x("wmctrl", "-i", "-r", main, "-b", "remove,maximized_vert,maximized_horz")
            wait_for(f"attempt {attempt + 1}: the window back at its size",
                     lambda: session.find(MAIN_SIZE) == [main], timeout=10)
        session.screenshot(main, "main-window-weston.png")
        check_same_picture(session, main, before, "weston-restored", ABOVE_THE_PAGE)
        with open(session.path("quarvel.out"), errors="replace") as out:
            said = out.read()
        for text in (said, session.weston_said()):
            check("protocol error" not in text.lower(), f"a protocol error:\n{text}")
        check("qt." not in said and "QXcb" not in said, f"Qt warned:\n{said}")
        check(session.program.poll() is None, "the program ended")
        close_box(session, main)
        session.ended()
        check(session.program.returncode == 0,
              f"closing the main window ended the program with status {session.program.returncode}")
    finally:
        session.close()


CASES = {"road": case_road, "chat": case_chat, "opener-fails": case_opener_fails,
         "no-opener": case_no_opener,
         "cancel": case_cancel, "escape": case_escape, "typical": case_typical,
         "legacy-bytes": case_legacy_bytes, "root-sandbox": case_root_sandbox,
         "many-modules": case_many_modules,
         "notice-keys": case_notice_keys, "notice-keys-gtk": case_notice_keys_gtk,
         "keyboard": case_keyboard,
         "accessibility": case_accessibility, "accessible-page": case_accessible_page,
         "accessible-page-screen-reader":
             lambda args: case_accessible_page(args, "ScreenReaderEnabled"),
         "accessibility-off": case_accessibility_off,
         "accessible-notice-text": case_accessible_notice_text,
         "accessible-page-focus": case_accessible_page_focus,
         "empty-page-focus": case_empty_page_focus, "page-link": case_page_link,
         "themes": case_themes, "enter-on-values": case_enter_on_values,
         "page-fails-refused": lambda args: case_page_fails(args, "refused"),
         "page-fails-error": lambda args: case_page_fails(args, "error"),
         "weston": case_weston}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--quarvel", required=True, help="the program built for the stand-in")
    parser.add_argument("--typical", required=True, help="the program on a typical machine")
    parser.add_argument("--captured", required=True, help="the program on a captured tree")
    parser.add_argument("--dumps", required=True, help="the folder of captured firmware tables")
    parser.add_argument("--report", required=True, help="quarvel-report")
    parser.add_argument("--stand-in", required=True, help="tools/stand_in_retailer.py")
    parser.add_argument("--host", required=True, help="the retailer's host the program has")
    parser.add_argument("--out", required=True, help="folder for the screenshots")
    args = parser.parse_args()
    try:
        if CASES[args.case](args) == SKIPPED:
            return SKIPPED
    except Failed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"{args.case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
