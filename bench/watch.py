"""One start of a window, watched from outside with the outside tests' kit
(tests/outside/kit) as a player and a window manager see it: the unchanged
program, or the bare loop beside it. The preloaded swap watch (the tests'
tests/harness/SwapWatch.cpp, built as libswap_stamp.so) writes the time of
every swap when the process ends; what the driver marks on its own clock
while the window runs is set against those stamps afterwards.
"""

import os
import random
import time

from Xlib import X

from kit import expected, picture
from kit.artifacts import Artifacts
from kit.blokka import Blokka
from kit.desktop import Rect
from kit.waits import expect, wait_until

PROGRAM_TITLE = expected.MAIN_TITLE
BARE_LOOP_TITLE = "Blokka bare loop"


def now_us():
    """Wall-clock microseconds, the swap stamps' clock."""
    return time.time_ns() // 1000


def median(values):
    ordered = sorted(values)
    return ordered[(len(ordered) + 1) // 2 - 1] if ordered else None


def summary(values):
    """Nearest-rank order statistics of timings in milliseconds."""
    ordered = sorted(values)
    if not ordered:
        return {"count": 0}
    n = len(ordered)
    return {"count": n, "median": round(median(ordered), 3),
            "p99": round(ordered[int(n * 0.99 + 0.999) - 1], 3), "max": round(ordered[-1], 3)}


def cpu_ns_by_thread(pid):
    """Each thread's time on a CPU so far, in nanoseconds: the scheduler's
    own account, where /proc's stat counts whole clock ticks."""
    used = {}
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/schedstat") as f:
                used[int(thread)] = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue
    return used


class Watched:
    """A window under the swap stamps. `with Watched(...) as w:` starts
    nothing yet; open() starts it, close() ends it as a player does, and
    the stamps are there once it has ended."""

    def __init__(self, desktop, launch, scratch, threads=None):
        """LAUNCH is (binary, arguments, title); THREADS, if given, the
        software renderer's number of threads (LP_NUM_THREADS)."""
        binary, arguments, self.title = launch
        self.desktop = desktop
        self._stamps = os.path.join(scratch, "swaps")
        env = dict(os.environ, BLOKKA_SWAP_STAMPS=self._stamps, LC_ALL="C",
                   LD_PRELOAD=os.environ["BLOKKA_SWAP_STAMP_LIBRARY"])
        if threads:
            env["LP_NUM_THREADS"] = str(threads)
        self.app = Blokka(desktop, binary, Artifacts(os.path.join(scratch, "files")), env=env,
                          arguments=arguments)
        self.window = None
        self.stamps = []
        self.start_up = {}

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.app.stop()

    def open(self):
        """Starts the window, answers its "OpenGl Info" box as a player
        does, and waits until its view is laid out and it has the focus."""
        launched = now_us()
        self.app.start()
        box = expect(lambda: self.app.alive() and self.app.window_titled(expected.REPORT_TITLE),
                     30, "no \"OpenGl Info\" box", interval=0.005)
        box_at = now_us()
        self.app.press_ok(box)
        self._ok_at = now_us()
        self.window = expect(lambda: self.app.alive() and self.app.window_titled(self.title), 30,
                             f"no window \"{self.title}\"", interval=0.005)
        self.app.main = self.window
        self.start_up = {"launch_to_box_visible_ms": (box_at - launched) / 1000,
                         "ok_to_window_visible_ms": (now_us() - self._ok_at) / 1000}
        self.expect_laid_out()
        self.window.activate()

    def expect_laid_out(self, size=None):
        """Waits until the view has the place the layout gives it, in a
        client area of SIZE if given."""
        def done():
            return ((size is None or self.app.client_size(self.window) == size)
                    and self.app.layout_done(self.window))
        expect(done, 20, lambda: f"the view is never laid out in {self.app.describe()}")

    def resize(self, size):
        self.window.resize(*size)
        self.expect_laid_out(size)

    def canvas_pixels(self):
        view = self.app.view(self.window)
        return view.width * view.height

    def close(self):
        """A close request, every box answered; then the stamps."""
        self.app.close()
        with open(self._stamps) as f:
            self.stamps = sorted(int(line) // 1000 for line in f if line.strip())
        os.remove(self._stamps)
        first = next((us for us in self.stamps if us >= self._ok_at), None)
        if first is not None:
            self.start_up["ok_to_first_swap_ms"] = (first - self._ok_at) / 1000
            self.start_up["launch_to_first_swap_ms"] = (
                self.start_up["launch_to_box_visible_ms"] + self.start_up["ok_to_first_swap_ms"])

    # What the driver marks while the window runs.

    def usage(self):
        """(wall-clock us, {thread: CPU ns}) now."""
        return now_us(), cpu_ns_by_thread(self.app.pid)

    def cpu_s(self, before, after, main_thread=False):
        """CPU seconds between two usages: the whole process's, or its main
        thread's."""
        threads = [self.app.pid] if main_thread else after[1]
        return sum(after[1].get(t, 0) - before[1].get(t, 0) for t in threads) / 1e9

    def swaps_between(self, start, end):
        return [us for us in self.stamps if start <= us < end]

    def frames(self, start, end, left_out=()):
        """Frames per second and the intervals between frames from START to
        END (us); an interval that meets a span in LEFT_OUT is not counted."""
        steady = self.swaps_between(start, end)
        gaps = [(b - a) / 1000 for a, b in zip(steady, steady[1:])
                if not any(a <= until and b >= since for since, until in left_out)]
        return {"frames": len(steady), "frames_per_s": round(len(steady) * 1e6 / (end - start), 2),
                "interval_ms": summary(gaps), "intervals_over_20ms": sum(g > 20 for g in gaps)}

    # Iconified and back.

    def iconify_for(self, seconds):
        """Iconified as a taskbar does it; the usage from a second after the
        window went for SECONDS, then the time the restore was asked."""
        self.window.iconify()
        expect(lambda: not self.window.mapped, 10, "the window manager does not iconify the window")
        time.sleep(1)
        before = self.usage()
        time.sleep(seconds)
        after = self.usage()
        restore_asked = now_us()
        self.window.activate(seconds=5)
        expect(lambda: self.window.mapped, 10, "the window does not come back")
        return before, after, restore_asked

    # Key to picture.

    def slow_the_clock(self, clicks=30):
        """The program's piece falls a row every three minutes after 30
        clicks on "-", and Restart brings a new one to the top: it moves
        then only as the keys move it. (The bare loop has no game clock.)"""
        self.app.click_spin("down", clicks, pause=0.05)
        self.app.click_restart()

    def piece_strip(self):
        """Four rows of the screen across the piece's top cells, the view's
        whole width: they change when the piece moves sideways."""
        def found():
            shot = self.app.shot(self.window, "the piece")
            width, height = expected.view_size(*shot.size)
            solid = picture.census(shot, 0, 0, width, height // 2)["solid"]
            return solid if solid.box else None
        solid = expect(found, 10, "no piece in the view's top half")
        client = self.window.client
        return Rect(client.x, client.y + solid.top + solid.height // 4,
                    expected.view_size(client.width, client.height)[0], 4)

    def strip_pixels(self, strip):
        return self.desktop.root.get_image(strip.x, strip.y, strip.width, strip.height,
                                           X.ZPixmap, 0xffffffff).data

    def press_keys(self, count, seed=1):
        """Left and Right in turn, at uneven times so that they fall at every
        phase of the render period: for each key, when it was sent and when
        the screen first showed the piece moved. A key the screen does not
        answer within a second (the piece fell) is left out."""
        gaps = random.Random(seed)
        strip = self.piece_strip()
        pressed = []
        for n in range(count):
            before = self.strip_pixels(strip)
            sent = now_us()
            self.app.input.key("Right" if n % 2 else "Left", delay=0)
            if wait_until(lambda: self.strip_pixels(strip) != before, 1, interval=0.0005):
                pressed.append((sent, now_us()))
            else:
                strip = self.piece_strip()
            time.sleep(gaps.uniform(0.037, 0.091))
        return pressed

    def key_to_picture(self, pressed):
        """From each key to the swap that showed its picture: the last swap
        before the screen showed it."""
        times = []
        for sent, seen in pressed:
            swap = max((us for us in self.stamps if us <= seen), default=None)
            if swap is not None and swap >= sent:
                times.append((swap - sent) / 1000)
        return summary(times)
