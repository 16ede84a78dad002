"""The windows a process shows on an X display, as xdotool sees them."""

import subprocess


def windows(env, pid):
    """The visible windows of process pid on env's DISPLAY: {window id: (width, height)}."""
    found = {}
    for wid in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                              capture_output=True, text=True).stdout.split():
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env,
                               capture_output=True, text=True).stdout
        fields = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        if "WIDTH" in fields:
            found[wid] = (int(fields["WIDTH"]), int(fields["HEIGHT"]))
    return found
