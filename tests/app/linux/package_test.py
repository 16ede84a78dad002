#!/usr/bin/env python3
"""The Debian package as a user installs it: lintian's verdict, the menu entry and AppStream
metadata as the desktop's tools read them, and the programs started from a throw-away root where
the package is unpacked: quarvel-report from the PATH, quarvel through the menu entry's Exec line
under Xvfb, up to its notice; and its main window drawn with no fonts but those of the packages
it depends on.

Usage: package_test.py lintian|metadata|installed DEB HOST
       package_test.py fonts DEB HOST LAYOUT (LAYOUT: forms/form1_layout.cpp)
(HOST: the retailer's host the build has)
"""

import configparser
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools"))
from x_windows import windows, x_server  # noqa: E402

TITLE = "Quarvel - System Memory Information"
APP_ID = "org.quarvel.Quarvel"
TWIPS_PER_PIXEL = 15  # the X server runs at 96 dots per inch
NOTICE = (410, 322)
MAIN = (785, 706)
OK_BUTTON = ("168", "300")


class Failed(Exception):
    pass


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise Failed(f"{' '.join(command)}: exit status {done.returncode}\n"
                     f"{done.stdout}{done.stderr}")
    return done.stdout


def field(deb, name):
    return run(["dpkg-deb", "--field", deb, name]).strip()


def lintian(deb):
    """No errors; what lintian still says is printed for the record."""
    print(run(["lintian", "--fail-on", "error", "--display-info", deb]), end="")


def desktop_entry(root):
    entry = configparser.ConfigParser(interpolation=None, strict=True)
    entry.optionxform = str
    entry.read(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop"), encoding="utf-8")
    return entry["Desktop Entry"]


def metadata(deb, root):
    """The packaged menu entry and AppStream file pass their validators and agree with the
    package: the icon they name is installed at every size, the release is the package's."""
    entry_file = os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")
    metainfo = os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
    run(["desktop-file-validate", entry_file])
    run(["appstreamcli", "validate", "--no-net", metainfo])

    entry = desktop_entry(root)
    icons = os.path.join(root, "usr/share/icons/hicolor")
    found = sorted(os.path.relpath(p, icons)
                   for p in glob.glob(os.path.join(icons, f"*/apps/{entry['Icon']}.*")))
    expected = sorted([f"scalable/apps/{APP_ID}.svg"] +
                      [f"{n}x{n}/apps/{APP_ID}.png" for n in (16, 24, 32, 48, 64, 128, 256)])
    if found != expected:
        raise Failed(f"icons {found}, not {expected}")
    for png in glob.glob(os.path.join(icons, "*x*/apps/*.png")):
        size = os.path.basename(os.path.dirname(os.path.dirname(png)))
        shown = run(["identify", "-format", "%wx%h", png])
        if shown != size:
            raise Failed(f"{png} is {shown}")
    version = field(deb, "Version")
    with open(metainfo, encoding="utf-8") as xml:
        if f'<release version="{version}"' not in xml.read():
            raise Failed(f"the AppStream release is not the package's version {version}")
    for page in ("quarvel", "quarvel-report"):
        path = os.path.join(root, f"usr/share/man/man1/{page}.1.gz")
        done = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True,
                              env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
        if done.returncode != 0 or done.stderr:
            raise Failed(f"man {page}: {done.stderr}")
    if not set(field(deb, "Depends").replace(",", " ").split()) >= {"xdg-utils", "libc6"}:
        raise Failed(f"Depends: {field(deb, 'Depends')}")
    print(f"{entry['Name']}: {entry['Exec']}, icon {entry['Icon']}; release {version}")


def depends(deb):
    """The names of the packages the package depends on, alternatives included."""
    return [re.match(r"[^\s(]+", choice.strip()).group(0)
            for item in field(deb, "Depends").split(",") for choice in item.split("|")]


def font_folders(packages):
    """The folders that hold the font files the packages install, of those installed here."""
    folders = set()
    for package in packages:
        listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True).stdout
        folders |= {os.path.dirname(path) for path in listed.splitlines()
                    if path.startswith("/usr/share/fonts/") and path.endswith((".ttf", ".otf"))}
    return sorted(folders)


def layout_rectangles(layout):
    """Each control's rectangle in the window's client area, in pixels, from the layout's source:
    the frames (frame(NAME, CONTAINER, {bounds}, ...)) and the controls ({.name = NAME, ...,
    .container = CONTAINER, .bounds = {...}}) with bounds given in numbers."""
    text = open(layout, encoding="utf-8").read()
    places = {}
    for name, container, *bounds in re.findall(
            r'frame\("(\w+)", "(\w*)", \{(-?\d+), (-?\d+), (\d+), (\d+)\}', text):
        places[name] = (container, *map(int, bounds))
    for name, before, *bounds in re.findall(
            r'\{\.name = "(\w+)",([^{}]*?)\.bounds = \{(-?\d+), (-?\d+), (\d+), (\d+)\}', text):
        container = re.search(r'\.container = "(\w+)"', before)
        places[name] = (container.group(1) if container else "", *map(int, bounds))

    def rectangle(name):
        container, left, top, width, height = places[name]
        while container:
            container, outer_left, outer_top, _, _ = places[container]
            left, top = left + outer_left, top + outer_top
        return tuple(twips // TWIPS_PER_PIXEL for twips in (left, top, left + width, top + height))
    return rectangle


def wait_for_window(env, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found
        time.sleep(0.1)
    return []


def installed(deb, root, host):
    """apt accepts the package's dependencies here; from the unpacked root, quarvel-report runs
    from the PATH, for the build's retailer host, and the menu entry's Exec line starts quarvel up
    to its notice."""
    run(["apt-get", "install", "--simulate", "--no-install-recommends", os.path.abspath(deb)])
    env = dict(os.environ, PATH=os.path.join(root, "usr/bin") + os.pathsep + os.environ["PATH"],
               LC_ALL="C.UTF-8", HOME=root, XDG_RUNTIME_DIR=root)
    env.pop("QTWEBENGINE_DISABLE_SANDBOX", None)
    command = [word for word in shlex.split(desktop_entry(root)["Exec"])
               if not word.startswith("%")]
    for program in ("quarvel-report", command[0]):
        if shutil.which(program, path=env["PATH"]) != os.path.join(root, "usr/bin", program):
            raise Failed(f"{program} is not the package's on the PATH")
    shown = run(["quarvel-report", "--version"], env=env)
    if shown != f"quarvel-report {field(deb, 'Version')}\n":
        raise Failed(f"--version printed {shown!r}, the package is {field(deb, 'Version')}")
    facts = json.loads(run(["quarvel-report", "--json"], env=env))
    if not facts["lookupAddress"].startswith(f"http://{host}/mc/quarvel.asp?"):
        raise Failed(f"the lookup address {facts['lookupAddress']} is not on {host}")
    print(f"{shown.strip()}; --json: {len(facts['memory']['modules'])} modules")

    with x_server() as display:
        env["DISPLAY"] = display
        program = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True)
        try:
            windows = wait_for_window(env)
            if not windows:
                program.terminate()
                raise Failed(f"no window named {TITLE!r}; the program said:\n"
                             f"{program.communicate()[0]}")
            print(f"{' '.join(command)}: the notice is shown (window {windows[0]})")
        finally:
            if program.poll() is None:
                program.terminate()
                program.wait()


def main_window_picture(program, env, picture):
    """OK on the notice, then the main window's picture saved as PICTURE: its pixels' rows."""
    deadline = time.monotonic() + 60
    clicked = 0.0
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise Failed(f"quarvel ended with status {program.returncode}:\n"
                         f"{program.communicate()[0]}")
        shown = windows(env, program.pid)
        main = [wid for wid, size in shown.items() if size == MAIN]
        if main:
            break
        notice = [wid for wid, size in shown.items() if size == NOTICE]
        if notice and time.monotonic() - clicked > 0.5:  # a click can come before it takes input
            subprocess.run(["xdotool", "mousemove", "--window", notice[0], *OK_BUTTON, "click",
                            "1"], env=env, capture_output=True)
            clicked = time.monotonic()
        time.sleep(0.05)
    else:
        raise Failed("the main window did not appear")
    time.sleep(1)  # drawn
    dump = subprocess.run(["xwd", "-silent", "-id", main[0]], env=env, capture_output=True,
                          check=True).stdout
    subprocess.run(["convert", "xwd:-", picture], input=dump, check=True)
    ppm = subprocess.run(["convert", "xwd:-", "-strip", "-depth", "8", "ppm:-"], input=dump,
                         capture_output=True, check=True).stdout
    _, width, height, _, data = ppm.split(maxsplit=4)
    width = int(width)
    return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(int(height))]


def fonts(deb, root, layout):
    """With fontconfig given the font folders of the packages the package depends on and no
    others, the main window's chat label (blue text) is drawn on one line, clear of the copy button
    below it, as the layout places them: a wider face wraps its last word onto the button."""
    folders = font_folders(depends(deb))
    if not folders:
        raise Failed(f"the package depends on no package of fonts (Depends: "
                     f"{field(deb, 'Depends')}); the layouts' faces are whatever a machine has")
    cache = os.path.join(root, "font-cache")
    config = os.path.join(root, "fonts.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write("<?xml version=\"1.0\"?>\n<fontconfig>\n" +
                  "".join(f"  <dir>{folder}</dir>\n" for folder in folders) +
                  f"  <cachedir>{cache}</cachedir>\n</fontconfig>\n")
    env = dict(os.environ, FONTCONFIG_FILE=config, LC_ALL="C.UTF-8", HOME=root,
               XDG_RUNTIME_DIR=root)
    listed = run(["fc-list", "--format", "%{file}\n"], env=env).split()
    if not listed or any(os.path.dirname(font) not in folders for font in listed):
        raise Failed(f"fontconfig lists {listed}, not the fonts of {folders}")
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # Chromium's sandbox refuses root
    rectangle = layout_rectangles(layout)
    label, button = rectangle("Label39"), rectangle("clipboardCmd")
    picture = os.path.join(os.path.dirname(os.path.abspath(deb)), "package-fonts-main-window.png")
    with x_server() as display:
        env["DISPLAY"] = display
        program = subprocess.Popen([os.path.join(root, "usr/bin/quarvel")], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            pixels = main_window_picture(program, env, picture)
        finally:
            if program.poll() is None:
                program.terminate()
                program.wait()
    # The button hides what of a second line lies behind it; left of it, the line shows.
    left, top, right, bottom = label
    blue = [(x, y) for y in range(top, bottom) for x in range(left, right)
            if pixels[y][x][2] > 150 and max(pixels[y][x][:2]) < 120
            and (y < button[1] or x < button[0])]
    if not [y for _, y in blue if y < button[1]]:
        raise Failed(f"no text of the chat label in {label} ({picture})")
    below = [(x, y) for x, y in blue if y >= button[1]]
    if below:
        raise Failed(f"the chat label's text wraps beside the copy button {button}: blue at "
                     f"{below[:5]}... ({picture}; fonts: {listed})")
    print(f"fonts {listed}: the chat label's text in rows {min(y for _, y in blue)} to "
          f"{max(y for _, y in blue)}, the copy button from row {button[1]} ({picture})")


def main():
    check, deb, host = sys.argv[1:4]
    try:
        if check == "lintian":
            lintian(deb)
        else:
            with tempfile.TemporaryDirectory(prefix="quarvel-package-") as root:
                run(["dpkg-deb", "--extract", deb, root])
                if check == "metadata":
                    metadata(deb, root)
                elif check == "fonts":
                    fonts(deb, root, sys.argv[4])
                else:
                    installed(deb, root, host)
    except Failed as failure:
        print(f"FAIL: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
