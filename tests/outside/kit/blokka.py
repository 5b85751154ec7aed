"""The built program, started and driven from outside as a player and a
window manager drive it: its windows, its boxes found by their role and
answered, its controls found on the screen, its close and exit status."""

import signal
import time

from . import expected, picture, processes
from .desktop import GONE
from .waits import expect, holds_for, wait_until


def box_kind(box):
    """The box's role: "report" (the OpenGL report), "close" (the last
    notice), "no-context", "game-over", or "titled" for any other window
    with a title; None once it has gone."""
    try:
        title = box.title
        if title == expected.REPORT_TITLE:
            return "report"
        if title:
            return "titled"
        width = box.client.width
    except GONE:
        return None
    if width < expected.CLOSE_BOX_BELOW:
        return "close"
    if width < expected.NO_CONTEXT_BOX_BELOW:
        return "no-context"
    return "game-over"


def leak_check_crashed(log):
    """Whether the program's output ends in LeakSanitizer's own crash and
    in nothing else a sanitizer reports: its exit status is then that of
    a failed check, though the check never ran (the sanitizer run lets
    such a test run again)."""
    reports = ("ERROR: LeakSanitizer: detected memory leaks", "ERROR: AddressSanitizer",
               "runtime error:")
    return tracer_line(log) is not None and not any(report in log for report in reports)


def ending(status):
    """How a process ended, in words, from its exit status as Popen has it
    (a signal's number negated)."""
    if status is not None and status < 0:
        try:
            return f"was killed by {signal.Signals(-status).name}"
        except ValueError:
            return f"was killed by signal {-status}"
    return f"ended with status {status}"


def output_end(log, length):
    return f"its output ends:\n{log[-length:]}" if log.strip() else "it printed nothing"


def tracer_line(log):
    return next((line for line in log.splitlines() if "Tracer caught signal" in line), None)


def frame_as_asked(window):
    """Whether the outer frame stands where the program puts it and
    measures what it asks for."""
    try:
        frame = window.frame
    except GONE:
        return False
    return frame is not None and (frame.x, frame.y, frame.width, frame.height) == expected.FRAME_ASKED


def view_census(shot, top=0, height=None):
    """The pixel kinds of the view's part of a shot of the client area,
    from TOP down (all of it unless HEIGHT)."""
    width, full = expected.view_size(*shot.size)
    return picture.census(shot, 0, top, width, full - top if height is None else height)


def board_drawn(kinds):
    """Whether a view census shows the board with a piece: a dark panel
    with grey cell outlines in the middle of a black view, and cubes."""
    return (kinds["panel"].count > 20000 and kinds["outline"].count > 5000
            and kinds["backdrop"].count > 20000 and kinds["solid"].count > 200)


def floor_census(shot):
    """The view's bottom sixth: where dropped pieces lie."""
    band = shot.height // 6
    return view_census(shot, shot.height - band, band)


def cell_width(kinds):
    """One cell's width in pixels, from the panel's."""
    return int(kinds["panel"].width / expected.PANEL_CELLS)


class Blokka:
    def __init__(self, desktop, binary, artifacts, env, command_prefix=(), screen=None,
                 arguments=()):
        """DESKTOP is the display the program's windows are on; SCREEN, if
        given, the one that shows them and takes the input (a nested
        compositor's host) with a function from a rectangle on DESKTOP to
        the same on SCREEN. ARGUMENTS follow the binary on its command
        line (the program takes none; the benchmarks' bare loop does)."""
        self.desktop = desktop
        self.input, self._on_screen = screen or (desktop, lambda rect: rect)
        self.binary = binary
        self.artifacts = artifacts
        self.env = env
        self.command_prefix = list(command_prefix)
        self.arguments = list(arguments)
        self.process = None
        self.main = None
        self.status = None

    # The process.

    def start(self):
        self.process = processes.start(self.command_prefix + [self.binary] + self.arguments,
                                       self.artifacts.path("blokka.log"), env=self.env)
        return self

    def stop(self):
        processes.stop(self.process)

    @property
    def pid(self):
        return self.process.pid

    @property
    def running(self):
        return processes.running(self.process)

    def log(self):
        with open(self.artifacts.path("blokka.log"), errors="replace") as f:
            return f.read()

    def cpu_seconds(self, main_thread=False):
        return processes.cpu_seconds(self.pid, self.pid if main_thread else None)

    def memory_kb(self):
        return processes.memory_kb(self.pid)

    def client_size(self, window):
        """(width, height) of the window's client area; once the window has
        gone, the program's death is the failure, if it died."""
        try:
            client = window.client
        except GONE:
            self.alive()
            raise
        return client.width, client.height

    def alive(self):
        """Fails, with the end of the program's output, once it has ended."""
        if not self.running:
            status = self.process.returncode
            how = "ended by itself with status 0" if status == 0 else ending(status)
            raise AssertionError(f"the program {how} while it should still run; "
                                 f"{output_end(self.log(), 2000)}")
        return True

    # Windows.

    def windows(self):
        return self.desktop.windows_of(self.pid)

    def describe(self):
        shown = []
        for window in self.windows():
            try:
                shown.append(f"0x{window.id:x} \"{window.title}\" {window.client}")
            except GONE:
                continue
        return "; ".join(shown) or "none"

    def window_titled(self, title):
        for window in self.windows():
            try:
                if window.title == title:
                    return window
            except GONE:
                continue
        return None

    def boxes(self):
        """Every window of the program's but the main window."""
        main = self.main or self.window_titled(expected.MAIN_TITLE)
        return [w for w in self.windows() if w != main]

    def boxes_of_kind(self, kind):
        return [box for box in self.boxes() if box_kind(box) == kind]

    def gone(self, window):
        return window not in self.windows()

    def wait_for_window(self, title, seconds):
        def found():
            self.alive()
            return self.window_titled(title)
        return expect(found, seconds,
                      lambda: f"no window \"{title}\" within {seconds} s (windows: {self.describe()})")

    def wait_for_new_box(self, seconds, known=()):
        def found():
            self.alive()
            return next((box for box in self.boxes() if box not in known), None)
        return expect(found, seconds,
                      lambda: f"no new box within {seconds} s (windows: {self.describe()})")

    # Boxes answered as a player answers them.

    def press_ok(self, box):
        """Brings the box to the front and presses Return, which its OK
        takes. Nothing waits for it to go: one under another modal box
        goes only after that one."""
        try:
            box.activate(seconds=1.0)
        except GONE:
            return
        self.input.key("Return", delay=0)

    def answer_box(self, box):
        for _ in range(3):
            self.press_ok(box)
            if wait_until(lambda: self.gone(box), 10):
                return
        raise AssertionError(f"the box {box} does not go away on Return")

    def answer_boxes(self):
        for box in self.boxes():
            self.press_ok(box)

    def ok_button(self, box):
        """The OK button: what the toolkit draws lowest in the box, the
        last band of ink (client coordinates)."""
        shot = self.shot(box, "box for its OK")
        bands = picture.ink_bands(shot)
        assert bands, "nothing is drawn in the box"
        return bands[-1], shot

    # The main window.

    def view(self, window):
        """The OpenGL view: the one child window with a size of its own
        (GTK draws the other controls into the frame); None without."""
        children = window.children()
        return max(children, key=lambda r: r.width * r.height, default=None)

    def layout_done(self, window):
        try:
            client = window.client
            view = self.view(window)
        except GONE:
            return False
        return view is not None and (view.width, view.height) == expected.view_size(
            client.width, client.height)

    def open_main_window(self):
        """Starts the program, answers the OpenGL report and waits until the
        main window is up with its first layout made."""
        self.start()
        report = self.wait_for_window(expected.REPORT_TITLE, 60)
        self.answer_box(report)
        self.main = self.wait_for_window(expected.MAIN_TITLE, 30)
        expect(lambda: self.layout_done(self.main), 15,
               "the view never takes 9/10 of the client width")
        self.main.activate()
        self.expect_board_on_screen()
        return self.main

    def expect_board_on_screen(self, seconds=15, judge=None):
        """Waits until the screen shows the view where the window is: a
        compositing manager draws a window that was just mapped or placed
        a little later, and the shots judge what the screen shows. The
        view's corners are black and the board is in it (as JUDGE, given
        the view census, has it); returns the view census."""
        judge = judge or (lambda kinds: kinds["panel"].count and kinds["outline"].count)
        def shown():
            shot = self.shot(self.main, "board on the screen")
            kinds = view_census(shot)
            width, height = expected.view_size(*shot.size)
            corners = [(1, 1), (width - 2, 1), (1, height - 2), (width - 2, height - 2)]
            black = all(max(shot.getpixel(p)) <= expected.PIXEL_KINDS["backdrop_max"]
                        for p in corners)
            return black and judge(kinds) and kinds
        return expect(shown, seconds, "the screen never shows the board in the view")

    def shot(self, window, what="window"):
        return self.artifacts.seen(self.input.shot(self._on_screen(window.client)), what)

    def view_shot(self, what="view"):
        """The view's part of the main window's client area: the controls
        are left out, since GTK fades their looks in and out on its own."""
        shot = self.shot(self.main, what)
        width, height = expected.view_size(*shot.size)
        return shot.crop((0, 0, width, height))

    def picture_still(self, seconds):
        first = self.view_shot("still, first")
        time.sleep(seconds)
        return picture.same(first, self.view_shot("still, second"))

    def picture_changes_by(self, action, seconds=10.0):
        before = self.view_shot("before")
        action()
        return wait_until(lambda: not picture.same(before, self.view_shot("after")), seconds)

    # The controls, found where the layout puts them.

    def control(self, at_height, height=60):
        """The ink of the control at the column's point at AT_HEIGHT of the
        client height (client coordinates), or None."""
        client = self.main.client
        column = expected.scaled(expected.COLUMN_AT, client.width)
        top = expected.scaled(at_height, client.height)
        shot = self.shot(self.main, "controls")
        return picture.census(shot, column, top, client.width - column, height)["ink"]

    def spin_arrows(self, required=True):
        """Screen points of the spin button's "-" and "+": GTK draws its
        two arrows side by side, [-][+], at its own natural size. None
        where it is not to be seen, unless REQUIRED."""
        spin = self.control(expected.SPIN_AT)
        if not (spin.box and spin.width > 40):
            assert not required, f"no spin button with two arrows: {spin}"
            return None
        client = self.main.client
        y = client.y + (spin.top + spin.bottom) // 2
        return ((client.x + spin.left + spin.width // 4, y),
                (client.x + spin.left + spin.width * 3 // 4, y))

    def restart_point(self, required=True):
        """The middle of the Restart button on the screen (None where it is
        not to be seen, unless REQUIRED)."""
        button = self.control(expected.RESTART_AT, 40)
        if not button.box:
            assert not required, "no Restart button where the layout puts it"
            return None
        client = self.main.client
        return (client.x + (button.left + button.right) // 2,
                client.y + (button.top + button.bottom) // 2)

    def click_spin(self, direction, count=1, pause=0.15, points=None):
        """COUNT clicks on one arrow ("up" or "down"). Clicks close together
        in time and place make a double click; six pixels to either side
        of the middle they are single clicks, one step each."""
        minus, plus = points or self.spin_arrows()
        x, y = plus if direction == "up" else minus
        for click in range(count):
            self.input.click(x + (6 if click % 2 else -6), y)
            time.sleep(pause)

    def click_restart(self):
        self.input.click(*self.restart_point())

    def click_view(self):
        client = self.main.client
        self.input.click(client.x + client.width // 4, client.y + client.height // 2)

    def speed_up(self, count):
        """COUNT clicks on "+", each with no box up: boxes are answered
        first, and from the 11th click on (below 100 ms a game is soon
        over) Restart empties the board right before the click."""
        minus_plus = self.spin_arrows()
        restart = self.restart_point()
        for click in range(1, count + 1):
            self.answer_boxes()
            if click > 10:
                self.input.click(*restart)
                time.sleep(0.03)
            self.click_spin("up", points=minus_plus, pause=0.05)
            _ = click

    # The end.

    def expect_status_0(self, seconds=10):
        try:
            self.status = self.process.wait(timeout=seconds)
        except Exception:
            raise AssertionError(f"the program is still running {seconds} s later")
        log = self.log()
        assert self.status == 0 or not leak_check_crashed(log), (
            f"the program ended with status {self.status}: LeakSanitizer crashed in its check "
            f"at exit, which so never ran ({tracer_line(log)})")
        assert self.status == 0, (f"the program {ending(self.status)}, not with status 0; "
                                  f"{output_end(log, 1000)}")

    def ends_by_itself(self, seconds, after_what):
        ended = wait_until(lambda: not self.running, seconds)
        assert ended, f"the program is still running {seconds} s after {after_what}"
        self.expect_status_0()

    def close(self, again_after=None, seconds=30):
        """A close request on the main window as its close box sends one;
        every box that comes up is answered (the "close!" notice, and any
        game over meanwhile) until the program ends. While a box is up the
        toolkit drops a close request to the main window; with AGAIN_AFTER
        (seconds) the request is made again once no box has been up that
        long. Returns the number of requests; fails unless status 0."""
        main = self.main
        requests = 0
        next_request = time.monotonic()
        deadline = time.monotonic() + seconds
        while self.running and time.monotonic() < deadline:
            if (time.monotonic() >= next_request and (requests == 0 or again_after)
                    and not self.boxes()):
                try:
                    main.close_request()
                except GONE:
                    pass
                requests += 1
                next_request = time.monotonic() + (again_after or 0)
                time.sleep(0.3)
            self.answer_boxes()
            time.sleep(0.1)
        assert not self.running, f"the program is still running {seconds} s after the first close request"
        self.expect_status_0()
        return requests

    def watch(self, seconds, condition):
        """Whether CONDITION holds throughout, with the program alive."""
        return holds_for(lambda: self.alive() and condition(), seconds)
