#!/usr/bin/env python3
"""The Debian package as a user installs it: lintian's verdict, the menu entry and AppStream
metadata as the desktop's tools read them, and the programs started from a throw-away root where
the package is unpacked: quarvel-report from the PATH, quarvel through the menu entry's Exec line
under Xvfb, up to its notice.

Usage: package_test.py lintian|metadata|installed DEB HOST
(HOST: the retailer's host the build has)
"""

import configparser
import glob
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Quarvel - System Memory Information"
APP_ID = "org.quarvel.Quarvel"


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

    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        env["DISPLAY"] = ":" + pipe.readline().strip()
    program = None
    try:
        program = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True)
        windows = wait_for_window(env)
        if not windows:
            program.terminate()
            raise Failed(f"no window named {TITLE!r}; the program said:\n"
                         f"{program.communicate()[0]}")
        print(f"{' '.join(command)}: the notice is shown (window {windows[0]})")
    finally:
        if program and program.poll() is None:
            program.terminate()
            program.wait()
        xvfb.terminate()
        xvfb.wait()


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
                else:
                    installed(deb, root, host)
    except Failed as failure:
        print(f"FAIL: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
