"""One X connection to the test's session: the windows on it as objects,
input through XTEST, close and resize requests as a window manager's
clients send them, and screen-true shots cut from the root window.

Every figure is read from the server when asked for; nothing read for one
window is kept where another question could find it.
"""

import time
from dataclasses import dataclass

import Xlib.ext
from PIL import Image
from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

# The kit uses XTEST alone of the extensions the library knows; the others
# are left unloaded (the library's RANDR fails to load on Xwayland).
Xlib.ext.__extensions__ = [(name, module) for name, module in Xlib.ext.__extensions__
                           if module == "xtest"]

# Errors a request meets when its window has just gone.
GONE = (xerror.BadWindow, xerror.BadDrawable, xerror.BadMatch, xerror.BadValue)


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def within(self, outer):
        return (self.x >= outer.x and self.y >= outer.y
                and self.right <= outer.right and self.bottom <= outer.bottom)

    def __str__(self):
        return f"{self.width}x{self.height} at {self.x},{self.y}"


class Window:
    """A top-level client window. Each property asks the server again."""

    def __init__(self, desktop, xid):
        self.desktop = desktop
        self.id = xid
        self._x = desktop.connection.create_resource_object("window", xid)

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return self.id

    def __repr__(self):
        try:
            return f"<window 0x{self.id:x} \"{self.title}\" {self.client}>"
        except GONE:
            return f"<window 0x{self.id:x}, gone>"

    @property
    def title(self):
        d = self.desktop
        name = self._x.get_full_property(d.atom("_NET_WM_NAME"), d.atom("UTF8_STRING"))
        if name and name.value:
            value = name.value
            return value.decode("utf-8") if isinstance(value, bytes) else str(value)
        name = self._x.get_wm_name()
        return name.decode("latin-1") if isinstance(name, bytes) else (name or "")

    @property
    def pid(self):
        return self.desktop.cardinals(self._x, "_NET_WM_PID", [None])[0]

    @property
    def mapped(self):
        return self._x.get_attributes().map_state == X.IsViewable

    @property
    def client(self):
        """The client area on the screen."""
        geometry = self._x.get_geometry()
        origin = self.desktop.root.translate_coords(self._x, 0, 0)
        return Rect(origin.x, origin.y, geometry.width, geometry.height)

    @property
    def frame_extents(self):
        """(left, right, top, bottom) the window manager's frame adds."""
        extents = self.desktop.cardinals(self._x, "_NET_FRAME_EXTENTS", None)
        return tuple(extents) if extents else None

    @property
    def frame(self):
        """The outer frame on the screen: the client area grown by the
        frame extents the window manager announces (None until it does)."""
        extents = self.frame_extents
        if extents is None:
            return None
        left, right, top, bottom = extents
        c = self.client
        return Rect(c.x - left, c.y - top, c.width + left + right, c.height + top + bottom)

    def children(self):
        """Child windows with their geometry relative to the client area."""
        found = []
        for child in self._x.query_tree().children:
            try:
                g = child.get_geometry()
                if child.get_attributes().map_state == X.IsViewable:
                    found.append(Rect(g.x, g.y, g.width, g.height))
            except GONE:
                continue
        return found

    def close_request(self):
        """What a window manager's close button sends: WM_DELETE_WINDOW,
        with the time of the click (a window the program shows in answer
        is then one the player asked for)."""
        d = self.desktop
        message = xevent.ClientMessage(
            window=self._x, client_type=d.atom("WM_PROTOCOLS"),
            data=(32, [d.atom("WM_DELETE_WINDOW"), d.server_time(), 0, 0, 0]))
        self._x.send_event(message, event_mask=0)
        d.connection.sync()

    def resize(self, width, height, by_manager=True):
        """A new client size, asked of the window manager as a pager does
        (_NET_MOVERESIZE_WINDOW) or as the client itself does (a configure
        request). Sizes X refuses (0) are sent all the same."""
        d = self.desktop
        if by_manager:
            flags = (1 << 10) | (1 << 11) | (2 << 12)
            d.root_message(self._x, "_NET_MOVERESIZE_WINDOW", [flags, 0, 0, width, height])
        else:
            try:
                self._x.configure(width=width, height=height)
            except (TypeError, ValueError):
                pass
            d.connection.sync()

    def move_resize(self, x, y, width, height):
        flags = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (2 << 12)
        self.desktop.root_message(self._x, "_NET_MOVERESIZE_WINDOW", [flags, x, y, width, height])

    def iconify(self):
        """What a taskbar's minimize button sends (WM_CHANGE_STATE with
        IconicState); activate() brings the window back."""
        self.desktop.root_message(self._x, "WM_CHANGE_STATE", [3])

    def activate(self, seconds=2.0):
        """Brings the window to the front with the focus, as a pager asks;
        whether the window manager made it the active window in time."""
        d = self.desktop
        deadline = time.monotonic() + seconds
        while True:
            d.root_message(self._x, "_NET_ACTIVE_WINDOW", [2, d.server_time(), 0, 0, 0])
            step = time.monotonic() + 0.3
            while time.monotonic() < min(step, deadline):
                if d.active_window_id() == self.id:
                    return True
                time.sleep(0.02)
            if time.monotonic() >= deadline:
                return False

    def shot(self):
        """What the screen shows where the client area lies."""
        return self.desktop.shot(self.client)


class Desktop:
    """The one X connection of a test."""

    def __init__(self, display_name):
        self.connection = xdisplay.Display(display_name)
        # A window that goes between two requests is no fault of the test.
        self.connection.set_error_handler(lambda error, request: None)
        self.screen = self.connection.screen()
        self.root = self.screen.root
        self._atoms = {}
        # A window of the test's own, never shown, whose property changes
        # give the server's time.
        self._clock = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                              event_mask=X.PropertyChangeMask)

    def close(self):
        self.connection.close()

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.connection.intern_atom(name)
        return self._atoms[name]

    def server_time(self):
        """The X server's time now, as an event from the keyboard or mouse
        would carry it."""
        atom = self.atom("BLOKKA_TEST_CLOCK")
        self._clock.change_property(atom, Xatom.STRING, 8, b"")
        self.connection.flush()
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == X.PropertyNotify and event.atom == atom:
                    return event.time
            time.sleep(0.005)
        return X.CurrentTime

    def cardinals(self, window, name, default):
        prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return list(prop.value) if prop and len(prop.value) else default

    def root_message(self, window, name, data):
        message = xevent.ClientMessage(window=window, client_type=self.atom(name),
                                       data=(32, (list(data) + [0] * 5)[:5]))
        self.root.send_event(message,
                             event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.connection.sync()

    @property
    def size(self):
        return Rect(0, 0, self.screen.width_in_pixels, self.screen.height_in_pixels)

    @property
    def work_area(self):
        """Where the window manager places windows (the screen less panels)."""
        area = self.cardinals(self.root, "_NET_WORKAREA", None)
        if not area:
            return None
        current = self.cardinals(self.root, "_NET_CURRENT_DESKTOP", [0])[0]
        x, y, width, height = area[4 * current:4 * current + 4]
        return Rect(x, y, width, height)

    def stacking(self):
        """The client windows from the bottom of the stack up, by id."""
        return [f"0x{xid:x}" for xid in self.cardinals(self.root, "_NET_CLIENT_LIST_STACKING", [])]

    def active_window_id(self):
        return self.cardinals(self.root, "_NET_ACTIVE_WINDOW", [0])[0]

    def client_ids(self):
        """The top-level client windows: the window manager's list, or,
        where it keeps none, the root's children and those it reparented."""
        listed = self.cardinals(self.root, "_NET_CLIENT_LIST", None)
        if listed is not None:
            return listed
        ids = []
        for child in self.root.query_tree().children:
            try:
                ids.append(child.id)
                ids.extend(grandchild.id for grandchild in child.query_tree().children)
            except GONE:
                continue
        return ids

    def windows_of(self, pid):
        """The mapped top-level windows of the process, oldest first."""
        found = []
        for xid in self.client_ids():
            window = Window(self, xid)
            try:
                if window.pid == pid and window.mapped:
                    found.append(window)
            except GONE:
                continue
        return found

    def window_by_class(self, name):
        """A mapped top-level window whose WM_CLASS names NAME."""
        for xid in self.client_ids():
            window = Window(self, xid)
            try:
                if name in (window._x.get_wm_class() or ()) and window.mapped:
                    return window
            except GONE:
                continue
        return None

    def has_extension(self, name):
        return self.connection.query_extension(name) is not None

    def shot(self, rect):
        """The screen as it shows RECT, cut from the root window: windows
        over it are in the picture as the player sees them; what lies off
        the screen is black."""
        picture = Image.new("RGB", (max(rect.width, 1), max(rect.height, 1)))
        screen = self.size
        left, top = max(rect.x, 0), max(rect.y, 0)
        right, bottom = min(rect.right, screen.right), min(rect.bottom, screen.bottom)
        if right > left and bottom > top:
            image = self.root.get_image(left, top, right - left, bottom - top,
                                        X.ZPixmap, 0xffffffff)
            part = Image.frombytes("RGB", (right - left, bottom - top), image.data, "raw", "BGRX")
            picture.paste(part, (left - rect.x, top - rect.y))
        return picture

    # Input, as the X server's own keyboard and mouse make it.

    def key(self, *names, delay=0.04):
        for name in names:
            code = self.connection.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise ValueError(f"no key {name}")
            xtest.fake_input(self.connection, X.KeyPress, code)
            xtest.fake_input(self.connection, X.KeyRelease, code)
            self.connection.sync()
            if delay:
                time.sleep(delay)

    def move_pointer(self, x, y):
        xtest.fake_input(self.connection, X.MotionNotify, x=x, y=y)
        self.connection.sync()

    def click(self, x, y, pause=0.03):
        self.move_pointer(x, y)
        time.sleep(pause)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.sync()
