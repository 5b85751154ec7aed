"""An X session of the test's own: a virtual X server (Xvfb) on the first
free display (within BLOKKA_DISPLAYS when that is set), a session bus, and a window manager, openbox or GNOME's
mutter in its X11 mode, each as a desktop would run it. The session is
the one every check starts (tools/lib/x-session.sh, run by
tools/with-xvfb), held up until stop().
"""

import json
import os
import select
import subprocess
import sys
import time

from . import processes


def mutter_without_x11():
    """Whether the installed mutter is a Wayland compositor alone, with no
    --x11 mode to manage an X server (unstable's mutter 51): X programs
    run under its Xwayland then, as e2e/test_wayland.py runs the program
    under another compositor."""
    try:
        shown = subprocess.run(["mutter", "--help"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.SubprocessError):
        return False
    return "--x11" not in shown.stdout + shown.stderr


WINDOW_MANAGERS = ("openbox",) if mutter_without_x11() else ("openbox", "mutter")
WITH_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                         "with-xvfb")

# How long a session may take to end by itself, its files removed.
STOP_S = 30

# Run on the session once it is up: hands its environment over through the
# descriptor it is given, then holds the session until its input closes.
_HOLD = ("import json, os, sys; fd = int(sys.argv[1]); "
         "os.write(fd, (json.dumps(dict(os.environ)) + '\\n').encode()); os.close(fd); "
         "sys.stdin.read()")


class XSession:
    """Start with start(), end with stop(); env is what a client needs."""

    def __init__(self, directory, wm="openbox", screen=(1600, 1000), glx=True, visible=False):
        """VISIBLE: in a window on the caller's display (Xephyr), to watch."""
        self.directory = directory
        self.wm = wm
        self.screen = screen
        self.glx = glx
        self.visible = visible
        self.env = None
        self.display_name = None
        self._process = None

    def start(self):
        try:
            self._start()
        except BaseException:
            self._end()
            raise
        return self

    def stop(self):
        """The end of its input lets with-xvfb take the session down and
        remove its files itself; signals are for a session that hangs, and
        a busy machine may take more than their grace to stop a server."""
        if self._process is not None:
            self._process.stdin.close()
            try:
                self._process.wait(timeout=STOP_S)
            except subprocess.TimeoutExpired:
                pass
        self._end()

    def _end(self):
        if self._process is not None:
            self._process.stdin.close()
            processes.stop(self._process)
            self._process = None

    def log(self, name):
        return os.path.join(self.directory, name)

    def _start(self):
        width, height = self.screen
        command = [WITH_XVFB, "--wm", self.wm, "--bus", "--logs", self.directory,
                   "--screen", f"{width}x{height}"]
        if not self.glx:
            command.append("--no-glx")
        if self.visible:
            command.append("--visible")
        read_end, write_end = os.pipe()
        try:
            self._process = processes.start(
                command + ["--", sys.executable, "-c", _HOLD, str(write_end)],
                self.log("session.log"), pass_fds=(write_end,), stdin=subprocess.PIPE)
        finally:
            os.close(write_end)
        try:
            self.env = json.loads(_read_line(read_end, 70, "the X session did not come up"))
        except RuntimeError as failure:
            with open(self.log("session.log"), errors="replace") as log:
                raise RuntimeError(f"{failure}: {log.read()[-2000:]}") from None
        self.display_name = self.env["DISPLAY"]


def _read_line(fd, seconds, what):
    data = b""
    deadline = time.monotonic() + seconds
    try:
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(what + f" in {seconds} s")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise RuntimeError(what)
            data += chunk
    finally:
        os.close(fd)
    return data.decode().strip()
