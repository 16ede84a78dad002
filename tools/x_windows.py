"""A virtual X display for the tests and the benchmark, and the windows a process shows on it, as
xdotool sees them."""

import contextlib
import os
import subprocess


@contextlib.contextmanager
def x_server():
    """An Xvfb display of 1280x1024 at 96 dots per inch for the block's length; yields its name."""
    read_end, write_end = os.pipe()
    # -noreset: the server stays as it is when its last client leaves, so that the next client
    # does not meet it while it resets ("could not connect to display").
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-dpi", "96", "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = ":" + pipe.readline().strip()
    try:
        yield display
    finally:
        xvfb.terminate()
        xvfb.wait()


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
