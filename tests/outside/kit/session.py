"""An X session of the test's own: a virtual X server (Xvfb) on the first
free display, a session bus, and a window manager, openbox or GNOME's
mutter in its X11 mode, each as a desktop would run it.
"""

import os
import select
import shlex
import shutil
import tempfile
import time

from Xlib import X, display as xdisplay, error as xerror

from . import processes

WINDOW_MANAGERS = ("openbox", "mutter")


class XSession:
    """Start with start(), end with stop(); env is what a client needs."""

    def __init__(self, directory, wm="openbox", screen=(1600, 1000), glx=True):
        self.directory = directory
        self.wm = wm
        self.screen = screen
        self.glx = glx
        self.env = None
        self.display_name = None
        self._processes = []
        self._runtime = None

    def start(self):
        try:
            self._start_server()
            self._start_bus()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        for process in reversed(self._processes):
            processes.stop(process)
        self._processes = []
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def log(self, name):
        return os.path.join(self.directory, name)

    def _start_server(self):
        for tool in ("Xvfb", self.wm, "dbus-daemon"):
            if not shutil.which(tool):
                raise RuntimeError(f"{tool} is missing (tools/install-deps --test installs it)")
        width, height = self.screen
        options = ["-nolisten", "tcp", "-noreset"]
        if not self.glx:
            options += ["-extension", "GLX"]
        # -displayfd: the server picks a display number nobody holds and
        # writes it once it takes clients.
        read_end, write_end = os.pipe()
        try:
            server = processes.start(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24"]
                + options, self.log("xvfb.log"), pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self._processes.append(server)
        number = _read_line(read_end, 30, "Xvfb gave no display number")
        self.display_name = ":" + number
        # Short, since socket paths must be; the test's own.
        self._runtime = tempfile.mkdtemp(prefix="blokka-rt.")
        os.chmod(self._runtime, 0o700)
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                              "GDK_BACKEND", "SESSION_MANAGER", "DESKTOP_SESSION")}
        env.update(DISPLAY=self.display_name, XDG_RUNTIME_DIR=self._runtime)
        self.env = env

    def _start_bus(self):
        read_end, write_end = os.pipe()
        try:
            bus = processes.start(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                 f"--print-address={write_end}"],
                self.log("bus.log"), env=self.env, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self._processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_end, 10, "the session bus gave no address")

    def _start_window_manager(self):
        if self.wm == "openbox":
            # openbox runs its startup command once it has set itself up
            # whole; it splits the command as a shell would.
            command = ["openbox", "--sm-disable", "--startup", f"touch {shlex.quote(self._wm_started)}"]
            env = self.env
        else:
            command = ["mutter", "--x11", "--replace", "--sm-disable"]
            # Settings of its own, not the user's: GNOME's defaults but for
            # the animations, which would put a window's zoom on the
            # screen instead of the window for a moment after it is shown.
            config = os.path.join(self._runtime, "config")
            os.makedirs(os.path.join(config, "glib-2.0", "settings"))
            with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as keyfile:
                keyfile.write("[org/gnome/desktop/interface]\nenable-animations=false\n")
            env = dict(self.env, GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=config,
                       XDG_CURRENT_DESKTOP="GNOME")
        manager = processes.start(command, self.log("wm.log"), env=env)
        self._processes.append(manager)
        deadline = time.monotonic() + 30
        while not self._window_manager_ready():
            if not processes.running(manager):
                raise RuntimeError(f"{self.wm} ended at start (see {self.log('wm.log')})")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.wm} did not take {self.display_name} in 30 s")
            time.sleep(0.05)

    @property
    def _wm_started(self):
        return os.path.join(self._runtime, "wm-started")

    def _window_manager_ready(self):
        """Openbox has run its startup command: it names itself on the root
        window and announces the work area before it manages windows, and
        one mapped in between may never be framed. Mutter says so on the
        root window, owns the screen, has announced the work area and owns
        the compositing manager's selection: it draws the screen from then
        on."""
        if self.wm == "openbox":
            return os.path.exists(self._wm_started)
        try:
            connection = xdisplay.Display(self.display_name)
        except xerror.DisplayError:
            return False
        try:
            root = connection.screen().root

            def on_root(name):
                prop = root.get_full_property(connection.intern_atom(name), X.AnyPropertyType)
                return prop is not None and len(prop.value) > 0

            def owned(selection):
                return connection.get_selection_owner(connection.intern_atom(selection)) != X.NONE

            return (on_root("_NET_SUPPORTING_WM_CHECK") and on_root("_NET_WORKAREA")
                    and owned("WM_S0") and owned("_NET_WM_CM_S0"))
        finally:
            connection.close()


def _read_line(fd, seconds, what):
    data = b""
    deadline = time.monotonic() + seconds
    try:
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(what + f" in {seconds} s")
            chunk = os.read(fd, 256)
            if not chunk:
                raise RuntimeError(what)
            data += chunk
    finally:
        os.close(fd)
    return data.decode().strip()
