#!/usr/bin/env python3
"""Quarvel.exe end to end under Wine and Xvfb, driven as a user drives it: the notice declined by
the keyboard (Tab to Cancel, Enter) with nothing sent; OK on the notice, the lookup request at the
stand-in retailer, the copy button and the X clipboard, the message when the browser is missing,
the chat label and Internet Explorer's request, screenshots of the three windows, and the close
box. Then twice more with a page that cannot be loaded (the proxy refuses the connection; the
server answers with an error): the page area shows the program's own message, and copy and the
close box still work. The Windows programs run through tools/wine-run, on the test's own display, in one Wine
session that the test ends. The stand-in listens on a port the system hands out and is the HTTP
proxy (Wine's WinINet reads http_proxy) to the test host Quarvel.exe is built for."""
import argparse
import contextlib
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools"))
from x_windows import x_server  # noqa: E402

TITLE = "Quarvel - System Memory Information"
WINDOW_CLASS = "QuarvelWindow"  # the notice's and the main window's
MESSAGE_BOX_CLASS = "#32770"
TWIPS_PER_PIXEL = 15  # Xvfb and a fresh Wine prefix run at 96 dots per inch
WINESERVER = "/usr/lib/wine/wineserver"


# How many times longer Wine takes here than on a machine that runs it natively (--slowness): a
# guest that emulates its processor in software. Every wait of the test grows by it.
SLOWNESS = 1


def limit(seconds):
    return seconds * SLOWNESS


def pixels(twips):
    return round(twips / TWIPS_PER_PIXEL)


# Client sizes and the points clicked, in twips from the client area's top-left corner.
NOTICE_CLIENT = (6150, 4830)
SPLASH_CLIENT = (3630, 1170)
MAIN_CLIENT = (11775, 10590)
OK_BUTTON = (1920 + 1215 // 2, 4320 + 375 // 2)
# Frame8 lies at 7560,3840 inside Frame1, which lies at 0,-120.
FRAME8 = (7560, 3840 - 120)
COPY_BUTTON = (FRAME8[0] + 960 + 2415 // 2, FRAME8[1] + 1680 + 375 // 2)
CHAT_LABEL = (FRAME8[0] + 120 + 600, FRAME8[1] + 1440 + 90)  # on the label's first line
BANNER = (FRAME8[0] + 1200 + 2280 // 2, FRAME8[1] + 360 + 1020 // 2)
# The first value of the System frame (Frame2 at 120,120 inside Frame1).
FIRST_VALUE = (120 + 1560 + 300, -120 + 120 + 240 + 120)
CHAT_TEXT = "Click Here to Chat with Our Customer Representative"
# The Tab stops of the main window after the first value, in order, as the focus window's class and
# text: the other sixteen values (read-only edit controls), the three lists, the chat label, the
# copy button, the page (any window of the browser), and round again to the first value.
PAGE = "page"
MAIN_TAB_STOPS = (["Edit"] * 16 + ["ListBox"] * 3 + ["Static\t" + CHAT_TEXT,
                  "Button\tCopy System Info To Clipboard", PAGE, "Edit"])
CHAT_REQUEST = "/support/UserPreChat.aspx?ref=CustomerScanWindow"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(command, env, timeout=60):
    return subprocess.run(command, env=env, check=True, capture_output=True, timeout=limit(timeout))


def output(command, env):
    """A query's output; nothing when it fails or hangs (a window may go while it is asked)."""
    try:
        return subprocess.run(command, env=env, capture_output=True, text=True,
                              timeout=limit(10)).stdout
    except subprocess.TimeoutExpired:
        return ""


def use_proxy(env, address):
    for name in ("no_proxy", "NO_PROXY"):
        env.pop(name, None)
    env["http_proxy"] = "http://" + address


@contextlib.contextmanager
def stand_in(script, log, env, *options):
    """The stand-in, on a free port, as the proxy of the Windows programs started with ENV."""
    server = subprocess.Popen([sys.executable, script, "--log", log, *options],
                              stdout=subprocess.PIPE, text=True)
    try:
        address = server.stdout.readline().strip()
        if not address.startswith("127.0.0.1:"):
            fail("the stand-in did not start")
        use_proxy(env, address)
        yield
    finally:
        server.terminate()
        server.wait()


def start_session(env, wine):
    """A Wine session of this display: one left from another display ends first (its windows would
    go there), then a first program makes the prefix ready and starts the session."""
    subprocess.run([WINESERVER, "-k"], env=env, capture_output=True, timeout=limit(60))
    subprocess.run([WINESERVER, "-w"], env=env, capture_output=True, timeout=limit(60))
    run(wine + ["cmd", "/c", "exit"], env, timeout=600)


def visible_windows(env):
    found = output(["xdotool", "search", "--onlyvisible", "--name", ".*"], env).split()
    windows = []
    for window in found:
        shell = output(["xdotool", "getwindowgeometry", "--shell", window], env)
        name = output(["xdotool", "getwindowname", window], env).rstrip("\n")
        values = dict(line.split("=", 1) for line in shell.split())
        if "WIDTH" in values:
            windows.append({"id": window, "name": name, "x": int(values["X"]),
                            "y": int(values["Y"]), "width": int(values["WIDTH"]),
                            "height": int(values["HEIGHT"])})
    return windows


def frames(window, client):
    """Whether the window, Wine's frame included, holds a client area of this size."""
    extra_x = window["width"] - pixels(client[0])
    extra_y = window["height"] - pixels(client[1])
    return 0 <= extra_x <= 16 and 0 <= extra_y <= 40


def wait_for_window(env, name, client, timeout=60, poll=0.05):
    deadline = time.monotonic() + limit(timeout)
    while time.monotonic() < deadline:
        for window in visible_windows(env):
            if window["name"] == name and frames(window, client):
                return window
        time.sleep(poll)
    return None


def read_window(env, wine, args, window_class):
    """The texts of a window under the application title, read inside Wine once the program
    showing it takes input (a click sent before can be lost)."""
    shown = subprocess.run(wine + [args.read_window, window_class, TITLE], env=env,
                           capture_output=True, timeout=limit(120))
    if shown.returncode != 0:
        fail("no %s window under %r took input (status %d)" % (window_class, TITLE,
                                                                shown.returncode))
    return shown.stdout.decode("utf-8").splitlines()


def window_gone(env, window, timeout=30):
    deadline = time.monotonic() + limit(timeout)
    while time.monotonic() < deadline:
        if all(w["id"] != window["id"] for w in visible_windows(env)):
            return True
        time.sleep(0.05)
    return False


def click(env, window, client, twips):
    """Clicks a point of the client area; Wine's frame is as thick on every side but the top."""
    border = (window["width"] - pixels(client[0])) // 2
    top = window["height"] - pixels(client[1]) - border
    x, y = border + pixels(twips[0]), top + pixels(twips[1])
    run(["xdotool", "mousemove", "--window", window["id"], str(x), str(y), "click", "1"], env)


def close_box(env, window):
    """Clicks the close box Wine draws at the right end of a window's title bar."""
    x, y = window["width"] - 12, 12
    run(["xdotool", "mousemove", "--window", window["id"], str(x), str(y), "click", "1"], env)


def screenshot(env, window, path, timeout=60):
    run(["import", "-window", window["id"], path], env, timeout=timeout)
    print("screenshot: " + path)


def settled_screenshot(env, window, path, timeout=30):
    """A screenshot once the window is drawn: two captures in a row show the same pixels."""
    deadline = time.monotonic() + limit(timeout)
    previous = None
    while time.monotonic() < deadline:
        dump = run(["xwd", "-silent", "-id", window["id"]], env).stdout
        if dump == previous:
            break
        previous = dump
        time.sleep(0.1)
    subprocess.run(["convert", "xwd:-", path], input=previous, check=True, timeout=limit(60))
    print("screenshot: " + path)


def wait_for_output(command, env, expected, timeout=30):
    """Runs a command until it prints what is expected; returns its last output."""
    deadline = time.monotonic() + limit(timeout)
    while True:
        printed = subprocess.run(command, env=env, capture_output=True, timeout=limit(60)).stdout
        if printed == expected or time.monotonic() > deadline:
            return printed
        time.sleep(0.1)


def logged(log):
    """The requests the stand-in has received so far."""
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]


def wait_for_request(log, path_prefix, timeout=60):
    deadline = time.monotonic() + limit(timeout)
    while time.monotonic() < deadline:
        matches = [line for line in logged(log) if line.startswith(path_prefix)]
        if matches:
            return matches
        time.sleep(0.1)
    return []


def query_pairs(address):
    """The key and value pairs of an address's query, percent-decoded, in order."""
    query = address.split("?", 1)[1]
    return [tuple(urllib.parse.unquote(p).split("=", 1)) for p in query.split("&")]


def main():
    parser = argparse.ArgumentParser()
    for option in ("quarvel", "report", "read-clipboard", "read-window", "read-focus", "show-splash",
                   "stand-in", "page-failure", "wine-run", "arch", "prefix", "out"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--slowness", type=float, default=1)
    args = parser.parse_args()
    global SLOWNESS
    SLOWNESS = args.slowness
    os.makedirs(args.out, exist_ok=True)
    prefix = os.path.abspath(args.prefix)
    env = dict(os.environ, WINEPREFIX=prefix, WINE_DESKTOP_PREFIX=prefix, WINEDEBUG="-all")
    env.pop("WINEDLLOVERRIDES", None)
    wine = [args.wine_run, args.arch, "--desktop"]
    try:
        run_session(env, args, wine)
    except subprocess.TimeoutExpired as timed_out:
        fail("%s did not end within %s seconds (Wine prefix %s)" % (
            " ".join(timed_out.cmd), timed_out.timeout, prefix))
    print("PASS")
    return 0


def run_session(env, args, wine):
    with x_server() as display, tempfile.TemporaryDirectory() as scratch:
        env["DISPLAY"] = display
        start_session(env, wine)
        requests = os.path.join(scratch, "requests.log")
        with stand_in(args.stand_in, requests, env):
            check_decline_by_keyboard(env, args, wine, requests)
            printed = run(wine + [args.report], env, timeout=120).stdout
            report, _, address = printed.rpartition(b"http://")
            address = (b"http://" + address).decode("utf-8").rstrip("\r\n")
            started = time.monotonic()
            quarvel = subprocess.Popen(wine + [args.quarvel], env=env)
            try:
                check_program(env, args, wine, quarvel, started, requests, report, address)
            except SystemExit:
                with contextlib.suppress(subprocess.SubprocessError):
                    screenshot(env, {"id": "root"}, os.path.join(args.out, "quarvel-exe-failed.png"))
                raise
            finally:
                if quarvel.poll() is None:
                    quarvel.kill()
                subprocess.run([WINESERVER, "-k"], env=env, timeout=limit(60))
        failure = page_failure_texts(args.page_failure)
        # A port bound but not listening refuses every connection: the proxy is unreachable.
        with socket.socket() as refusing:
            refusing.bind(("127.0.0.1", 0))
            use_proxy(env, "127.0.0.1:%d" % refusing.getsockname()[1])
            check_page_failure(env, args, wine, report, failure, "the proxy refusing", None)
        with stand_in(args.stand_in, requests, env, "--status", "503"):
            check_page_failure(env, args, wine, report, failure, "the server answering 503",
                               requests)


def page_failure_texts(header):
    """The page area's title and text for a page that failed, as the program's header has them
    (each a run of adjacent C++ string literals)."""
    with open(header, encoding="utf-8") as f:
        source = f.read()
    texts = []
    for name in ("kPageFailureTitle", "kPageFailureText"):
        found = re.search(name + r"\s*=\s*((?:\s*\"[^\"]*\")+)\s*;", source)
        if not found:
            fail("%s has no %s" % (header, name))
        texts.append("".join(re.findall(r'"([^"]*)"', found.group(1))))
    return texts


def wait_for_new_lookup(log, before, timeout=60):
    """Whether the log gains a request for the page after its first BEFORE lines."""
    deadline = time.monotonic() + limit(timeout)
    while time.monotonic() < deadline:
        if any(line.startswith("/mc/quarvel.asp") for line in logged(log)[before:]):
            return True
        time.sleep(0.1)
    return False


def check_page_failure(env, args, wine, report, failure, case, requests):
    """The notice accepted while the page cannot be loaded: the page area shows the program's title
    and text for it, the copy button still copies the report, the chat label still opens the chat
    (where the stand-in's log can show it), and the close box ends the program."""
    before = len(logged(requests)) if requests else 0
    start_session(env, wine)
    quarvel = subprocess.Popen(wine + [args.quarvel], env=env)
    try:
        notice = wait_for_window(env, TITLE, NOTICE_CLIENT)
        if not notice:
            fail("%s: the notice never appeared" % case)
        read_window(env, wine, args, WINDOW_CLASS)
        click(env, notice, NOTICE_CLIENT, OK_BUTTON)
        main_window = wait_for_window(env, TITLE, MAIN_CLIENT)
        if not main_window:
            fail("%s: the main window never appeared" % case)
        if requests and not wait_for_new_lookup(requests, before):
            fail("%s: the page was never asked for" % case)
        deadline = time.monotonic() + limit(60)
        while True:
            texts = read_window(env, wine, args, WINDOW_CLASS)
            if all(text in texts for text in failure) or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        if not all(text in texts for text in failure):
            settled_screenshot(env, main_window, os.path.join(
                args.out, "quarvel-exe-page-failure-missing.png"))
            fail("%s: the page area does not say %r; the window shows %r" % (case, failure, texts))
        slug = case.replace(" ", "-")
        settled_screenshot(env, main_window, os.path.join(args.out, "quarvel-exe-%s.png" % slug))
        click(env, main_window, MAIN_CLIENT, COPY_BUTTON)
        inside = wait_for_output(wine + [args.read_clipboard], env, report)
        if inside != report:
            fail("%s: after a click on copy the clipboard holds %r" % (case, inside[:200]))
        if requests:
            chats = len([r for r in logged(requests) if r.startswith("/support/")])
            click(env, main_window, MAIN_CLIENT, CHAT_LABEL)
            deadline = time.monotonic() + limit(60)
            while (len([r for r in logged(requests) if r.startswith("/support/")]) == chats and
                   time.monotonic() < deadline):
                time.sleep(0.1)
            if len([r for r in logged(requests) if r.startswith("/support/")]) == chats:
                fail("%s: a click on the chat label asked for no chat page" % case)
            close_browser(env)
        close_box(env, main_window)
        try:
            status = quarvel.wait(timeout=limit(30))
        except subprocess.TimeoutExpired:
            fail("%s: Quarvel.exe did not end when its main window was closed" % case)
        if status != 0:
            fail("%s: Quarvel.exe ended with status %d" % (case, status))
    finally:
        if quarvel.poll() is None:
            quarvel.kill()
        subprocess.run([WINESERVER, "-k"], env=env, timeout=limit(60))
    print("%s: the page area says %r; copy%s and close still work" % (
        case, failure[0], ", chat" if requests else ""))


NOTICE_TEXT = (120 + 5895 // 2, 240 + 3975 // 2)


def notice_focus(env, wine, args):
    """The class of the notice's control that has the keyboard, with a button's text."""
    line = run(wine + [args.read_focus, WINDOW_CLASS, TITLE], env, timeout=60).stdout
    control_class, _, text = line.decode("utf-8").rstrip("\r\n").partition("\t")
    return control_class + ("\t" + text if control_class == "Button" else "")


def settled_focus(read, expected, timeout=15):
    """The focus once it is where it is expected, or where it stays: a key sent by xdotool may not
    have reached the program when it returns."""
    deadline = time.monotonic() + limit(timeout)
    while True:
        found = read()
        if found == expected or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def check_decline_by_keyboard(env, args, wine, requests):
    """A user who declines with the keyboard alone: from the notice's text, Tab to OK and to Cancel,
    then Enter. The program ends as after a click on Cancel, shows no other window, and nothing
    reaches the retailer."""
    quarvel = subprocess.Popen(wine + [args.quarvel], env=env)
    try:
        notice = wait_for_window(env, TITLE, NOTICE_CLIENT)
        if not notice:
            fail("the notice never appeared")
        read_window(env, wine, args, WINDOW_CLASS)
        click(env, notice, NOTICE_CLIENT, NOTICE_TEXT)
        expected = ["Edit", "Button\tOK", "Button\tCancel"]
        walked = [settled_focus(lambda: notice_focus(env, wine, args), expected[0])]
        for stop in expected[1:]:
            run(["xdotool", "key", "Tab"], env)
            walked.append(settled_focus(lambda: notice_focus(env, wine, args), stop))
        if walked != expected:
            fail("Tab on the notice visited %r" % walked)
        run(["xdotool", "key", "Return"], env)
        try:
            status = quarvel.wait(timeout=limit(60))
        except subprocess.TimeoutExpired:
            fail("Quarvel.exe did not end after Enter on Cancel; the visible windows: %r" %
                 visible_windows(env))
    finally:
        if quarvel.poll() is None:
            quarvel.kill()
    if status != 0:
        fail("Quarvel.exe ended with status %d after Enter on Cancel" % status)
    if logged(requests):
        fail("declined by Enter on Cancel, yet the retailer received %r" % logged(requests))
    print("declined by Tab, Tab, Enter on the notice: the program ended, nothing was sent")


def check_program(env, args, wine, quarvel, started, requests, report, address):
    notice = wait_for_window(env, TITLE, NOTICE_CLIENT)
    if not notice:
        fail("the notice never appeared")
    if logged(requests):
        fail("a request reached the retailer before the notice was accepted: %r" % logged(requests))
    print("start to the notice shown: %.2f s" % (time.monotonic() - started))
    read_window(env, wine, args, WINDOW_CLASS)
    settled_screenshot(env, notice, os.path.join(args.out, "quarvel-exe-notice.png"))

    accepted = time.monotonic()
    click(env, notice, NOTICE_CLIENT, OK_BUTTON)
    splash_shot = os.path.join(args.out, "quarvel-exe-splash.png")
    splash_seen = False
    main_window = None
    deadline = accepted + limit(60)
    while not main_window and time.monotonic() < deadline:
        for window in visible_windows(env):
            if window["name"] == TITLE and frames(window, MAIN_CLIENT):
                main_window = window
            elif not splash_seen and window["name"] == "" and frames(window, SPLASH_CLIENT):
                # The splash may go while it is captured, and import then waits for it for good:
                # a short capture, and show_splash.exe below when it did not work out.
                with contextlib.suppress(subprocess.SubprocessError):
                    screenshot(env, window, splash_shot, timeout=3)
                    splash_seen = True
    if not main_window:
        fail("the main window never appeared; the visible windows: %r" % visible_windows(env))
    print("OK to the main window shown: %.2f s (to the polling's resolution)" % (
        time.monotonic() - accepted))
    if not splash_seen:
        print("the splash went before it was captured; show_splash.exe shows it instead")
        shown = subprocess.Popen(wine + [args.show_splash], env=env)
        splash = wait_for_window(env, "", SPLASH_CLIENT, timeout=30)
        if not splash:
            fail("show_splash.exe showed no splash")
        settled_screenshot(env, splash, splash_shot)
        shown.wait(timeout=limit(60))
    if not window_gone(env, notice):
        fail("the notice is still shown beside the main window")

    lookups = wait_for_request(requests, "/mc/quarvel.asp")
    if len(lookups) != 1:
        fail("expected one lookup request, got %r" % lookups)
    if query_pairs(lookups[0]) != query_pairs(address):
        fail("lookup keys differ:\n  sent     %r\n  expected %r" % (
            query_pairs(lookups[0]), query_pairs(address)))
    print("lookup request: " + lookups[0])
    check_facts_shown(read_window(env, wine, args, WINDOW_CLASS), report)
    selected, fields = first_value_selected(env, wine, args)
    if not selected:
        fail("the main window opened with %r, not the first value wholly selected" % fields)
    print("opened with the first value focused and selected: %r" % fields[1])
    settled_screenshot(env, main_window, os.path.join(args.out, "quarvel-exe-main.png"))

    click(env, main_window, MAIN_CLIENT, COPY_BUTTON)
    inside = wait_for_output(wine + [args.read_clipboard], env, report)
    if inside != report:
        fail("the Windows clipboard holds %r, the report is %r" % (inside[:200], report[:200]))
    outside = run(["xclip", "-o", "-selection", "clipboard"], env, timeout=30).stdout
    # Wine hands Unicode text to X with Unix line ends.
    if outside != report.replace(b"\r\n", b"\n"):
        fail("the X clipboard holds %r" % outside[:200])
    print("clipboard: the report, %d bytes (%d on the X side)" % (len(inside), len(outside)))

    browser_program = os.path.join(args.prefix, "drive_c", "Program Files", "Internet Explorer",
                                   "iexplore.exe")
    if not os.path.exists(browser_program):
        fail("Wine's iexplore.exe is not at C:\\Program Files\\Internet Explorer")
    check_browser_missing(env, args, wine, main_window, browser_program, requests)
    read_window(env, wine, args, WINDOW_CLASS)
    click(env, main_window, MAIN_CLIENT, CHAT_LABEL)
    chats = wait_for_request(requests, "/support/UserPreChat.aspx")
    if chats != [CHAT_REQUEST]:
        fail("expected the chat request, got %r" % chats)
    print("chat request: " + chats[0])

    screenshot(env, {"id": "root"}, os.path.join(args.out, "quarvel-exe-chat.png"))
    # Internet Explorer's window lies over ours: close it, then ours, by their close boxes.
    close_browser(env)
    check_keyboard(env, args, wine, main_window, requests)
    close_box(env, main_window)
    try:
        status = quarvel.wait(timeout=limit(30))
    except subprocess.TimeoutExpired:
        fail("Quarvel.exe did not end when its main window was closed")
    if status != 0:
        fail("Quarvel.exe ended with status %d" % status)


# The report's lines whose facts the main window shows in lists rather than as values.
LISTED = ("Capacity:", "Memory Type:", "Speed:", "Slots:")


def check_facts_shown(texts, report):
    """The main window shows each fact of the report (quarvel-report's, on the same Wine): every
    value after a label of the report is one of the window's texts."""
    facts = []
    for line in report.decode("utf-8").split("\r\n"):
        label, colon, value = line.partition(":")
        if not colon or line.startswith("*") or line.startswith(LISTED):
            continue
        value = value[1:] if value.startswith(" ") else value
        if value:
            facts.append(value)
    missing = [fact for fact in facts if fact not in texts]
    if missing or not facts:
        fail("the main window does not show the facts %r; it shows %r" % (missing or facts, texts))
    print("the main window shows the report's %d facts" % len(facts))


def close_browser(env):
    browser = next((w for w in visible_windows(env) if w["name"] == "Wine Internet Explorer"), None)
    if browser:
        close_box(env, browser)
        window_gone(env, browser)


def focused(env, wine, args):
    """The class and text of the main window's control that has the keyboard, or PAGE."""
    line = run(wine + [args.read_focus, WINDOW_CLASS, TITLE], env, timeout=60).stdout
    line = line.decode("utf-8").rstrip("\r\n")
    control_class = line.split("\t")[0]
    if control_class in ("Edit", "ListBox"):
        return control_class
    return line if control_class in ("Static", "Button") else PAGE


def first_value_selected(env, wine, args, timeout=15):
    """Whether the first value has the keyboard with its whole text selected, as read_focus reads
    it; waits for it while the focus may still be on its way. Returns what was read."""
    def read():
        line = run(wine + [args.read_focus, WINDOW_CLASS, TITLE], env, timeout=60).stdout
        return line.decode("utf-8").rstrip("\r\n").split("\t")

    def whole(fields):
        return (len(fields) == 3 and fields[0] == "Edit" and fields[1] != "" and
                fields[2] == "0-%d" % (len(fields[1].encode("utf-16-le")) // 2))

    deadline = time.monotonic() + limit(timeout)
    fields = read()
    while not whole(fields) and time.monotonic() < deadline:
        time.sleep(0.1)
        fields = read()
    return whole(fields), fields


def check_keyboard(env, args, wine, main_window, requests):
    """The keyboard alone: from the first value, Tab visits every stop of the main window in
    reading order and comes round again (never the hidden Command1), and Enter on the chat label
    opens the chat as a click does."""
    click(env, main_window, MAIN_CLIENT, FIRST_VALUE)
    if focused(env, wine, args) != "Edit":
        fail("a click on the first value gave it no keyboard focus")
    visited = []
    while len(visited) < len(MAIN_TAB_STOPS) + 10:
        run(["xdotool", "key", "Tab"], env)
        stop = focused(env, wine, args)
        if not (stop == PAGE and visited and visited[-1] == PAGE):  # the page's own fields
            visited.append(stop)
        if len(visited) == len(MAIN_TAB_STOPS):
            break
    if visited != MAIN_TAB_STOPS:
        fail("Tab visited %r, expected %r" % (visited, MAIN_TAB_STOPS))
    print("Tab order: %d stops in reading order" % len(MAIN_TAB_STOPS))
    selected, fields = first_value_selected(env, wine, args)
    if not selected:
        fail("Tab from the page to the first value left it %r, not wholly selected" % fields)
    print("Tab from the page: the first value has the keyboard, its text selected")
    chat_stop = MAIN_TAB_STOPS.index("Static\t" + CHAT_TEXT) + 1
    for _ in range(chat_stop):
        run(["xdotool", "key", "Tab"], env)
    chat_label = "Static\t" + CHAT_TEXT
    if settled_focus(lambda: focused(env, wine, args), chat_label) != chat_label:
        fail("Tab did not reach the chat label again")
    run(["xdotool", "key", "Return"], env)
    deadline = time.monotonic() + limit(60)
    while time.monotonic() < deadline:
        chats = [r for r in logged(requests) if r.startswith("/support/")]
        if len(chats) == 2:
            break
        time.sleep(0.1)
    if chats != [CHAT_REQUEST] * 2:
        fail("Enter on the chat label: expected a second chat request, got %r" % chats)
    print("chat by Enter on the chat label: " + chats[1])
    close_browser(env)


def check_browser_missing(env, args, wine, main_window, browser_program, requests):
    """With iexplore.exe away from its path, a click on the banner shows "Browser Not found!!!"
    under the application title, once, and starts nothing."""
    os.rename(browser_program, browser_program + ".away")
    try:
        click(env, main_window, MAIN_CLIENT, BANNER)
        message = wait_for_message_box(env, timeout=30)
        if not message:
            fail("no message box after a click on the banner with the browser missing")
        text = read_window(env, wine, args, MESSAGE_BOX_CLASS)
        if text != ["Browser Not found!!!"]:
            fail("the message box under %r says %r" % (TITLE, text))
        settled_screenshot(env, message, os.path.join(args.out, "quarvel-exe-browser-not-found.png"))
        # OK, the message box's one button, sits in the middle of its bottom row.
        run(["xdotool", "mousemove", "--window", message["id"], str(message["width"] // 2),
             str(message["height"] - 22), "click", "1"], env)
        if not window_gone(env, message):
            fail("the message box stayed after OK")
        if wait_for_message_box(env, timeout=2):
            fail("a second message box followed the first")
    finally:
        os.rename(browser_program + ".away", browser_program)
    if [r for r in logged(requests) if r.startswith("/support/")]:
        fail("a chat request was made with the browser missing")
    print("browser missing: one message box saying %r, no request" % "Browser Not found!!!")


def wait_for_message_box(env, timeout):
    """A window under the application title smaller than the main window."""
    deadline = time.monotonic() + limit(timeout)
    while time.monotonic() < deadline:
        for window in visible_windows(env):
            if window["name"] == TITLE and window["width"] < pixels(MAIN_CLIENT[0]) // 2:
                return window
        time.sleep(0.05)
    return None


if __name__ == "__main__":
    sys.exit(main())
