"""A long game at the fastest running clock, played and pushed about from
outside as a player and the window manager do: random arrow keys, Restart
and spin clicks now and then, resizes down to a single pixel, every box
answered as it comes. Afterwards the program is still there, has never
shown a window it does not own up to (a toolkit assertion dialog, titled
or larger than any box of the program's), shows the board again at its
first size, answers a close request and ends with status 0. Memory is
sampled after the first minute and at the end, and a summary printed.

    pytest ... test_soak.py --soak-seconds 600 --soak-seed N   (ten minutes)
"""

import random
import time

import pytest

from kit import expected, picture
from kit.blokka import box_kind
from kit.desktop import GONE
from kit.picture import board_pixels
from kit.waits import expect, wait_until

pytestmark = pytest.mark.window_managers("openbox")
KEYS = ["Left", "Right", "Up", "Down"]


class Soak:
    """The player's moves and what was seen, for one soak."""

    def __init__(self, blokka, rng):
        self.blokka = blokka
        self.rng = rng
        self.period = expected.FIRST_PERIOD_MS
        self.counts = dict(keys=0, clicks=0, spins=0, restarts=0, resizes=0, boxes=0)
        self.box_sizes = {}
        self.answered = set()
        self.normal = None

    @property
    def main(self):
        return self.blokka.main

    def unexpected(self, box, what):
        path = self.blokka.artifacts.save(self.blokka.shot(box, "unexpected"), f"unexpected-{box.id:x}.png")
        raise AssertionError(f"unexpected window {box} {what} (see {path}; windows: {self.blokka.describe()})")

    def answer_and_check_boxes(self):
        """Answers every box that is up; fails on any window that is not one
        of the program's boxes, and once the main window has gone."""
        for _ in range(3):
            windows = self.blokka.windows()
            if self.main in windows:
                break
            self.blokka.alive()
            time.sleep(0.2)
        else:
            raise AssertionError(f"the main window is gone (windows: {self.blokka.describe()})")
        for box in windows:
            if box == self.main:
                continue
            kind = box_kind(box)
            if kind is None:
                continue
            if kind in ("titled", "report"):
                self.unexpected(box, "with a title")
            try:
                client = box.client
            except GONE:
                continue
            if client.width > expected.LARGEST_BOX[0] or client.height > expected.LARGEST_BOX[1]:
                self.unexpected(box, f"of {client.width}x{client.height}")
            self.blokka.press_ok(box)
            if box.id not in self.answered:
                self.answered.add(box.id)
                self.counts["boxes"] += 1
                size = f"{client.width}x{client.height}"
                self.box_sizes[size] = self.box_sizes.get(size, 0) + 1

    def big_enough(self):
        client = self.main.client
        return client.width >= 600 and client.height >= 400

    def spin_has_focus(self):
        """GTK draws a blue ring around a control with the focus."""
        client = self.main.client
        x = expected.scaled(expected.COLUMN_AT, client.width)
        y = expected.scaled(expected.SPIN_AT, client.height)
        region, _ = picture.crop(self.blokka.shot(self.main, "spin focus"), x - 4, y - 4,
                                 client.width - x + 4, 50)
        return picture.focus_ring_pixels(region) > 50

    def focus_view(self):
        """The arrow keys reach the view only while it has the focus; the
        spin button should never take it, but if it shows the focus ring a
        click on the view gives the focus back. A click a box swallowed is
        made again."""
        for _ in range(10):
            if not self.big_enough():
                return
            self.answer_and_check_boxes()
            self.blokka.click_view()
            self.counts["clicks"] += 1
            time.sleep(0.05)
            if not self.spin_has_focus():
                return
        raise AssertionError("the view does not take the focus back from the spin button")

    def spin(self, direction, shift):
        self.answer_and_check_boxes()
        arrows = self.blokka.spin_arrows(required=False)
        if arrows is None:
            return
        minus, plus = arrows
        x, y = plus if direction == "up" else minus
        self.blokka.input.click(x + shift, y)
        self.counts["clicks"] += 1
        self.counts["spins"] += 1
        self.period = expected.faster(self.period) if direction == "up" else expected.slower(self.period)

    def random_spin(self):
        if not self.big_enough():
            return
        shift = self.rng.randrange(13) - 6
        if expected.faster(self.period) > 0 and self.rng.randrange(2):
            self.spin("up", shift)
        elif self.period < 20:
            self.spin("down", shift)
        self.focus_view()

    def restart(self):
        """A click on Restart where the screen shows it: right after a
        resize the screen may not show the controls yet."""
        point = self.blokka.restart_point(required=False) if self.big_enough() else None
        if point is None:
            return
        self.blokka.input.click(*point)
        self.counts["clicks"] += 1
        self.counts["restarts"] += 1

    SIZES = [(1, 1), (1, 300), (300, 1), (2, 2), (40, 30), (200, 150), (640, 400), (1580, 940)]

    def resize(self):
        roll = self.rng.randrange(4)
        if roll == 0:
            size = (self.normal.width, self.normal.height)
        elif roll == 1:
            size = (self.rng.randrange(1580) + 1, self.rng.randrange(940) + 1)
        else:
            size = self.rng.choice(self.SIZES)
        self.main.resize(*size, by_manager=bool(self.rng.randrange(2)))
        self.counts["resizes"] += 1

    def key_burst(self):
        burst = [self.rng.choice(KEYS) for _ in range(self.rng.randrange(4) + 1)]
        self.blokka.input.key(*burst, delay=0.005)
        self.counts["keys"] += len(burst)


def test_soak(blokka, desktop, request):
    seconds = request.config.getoption("--soak-seconds")
    seed = request.config.getoption("--soak-seed")
    seed = random.randrange(2**30) if seed is None else seed
    soak = Soak(blokka, random.Random(seed))
    print(f"soak for {seconds} s, seed {seed}, files in {blokka.artifacts.directory}")

    blokka.start()
    blokka.press_ok(blokka.wait_for_window(expected.REPORT_TITLE, 60))
    main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 30)
    expect(lambda: blokka.layout_done(main), 15, "the view never takes 9/10 of the client width")
    soak.normal = main.client
    main.activate()

    # 25 speed-ups take the clock from 800 ms to 1 ms; a 26th would stop it.
    blokka.speed_up(25)
    soak.counts["clicks"] += 25 + 15
    soak.counts["spins"] += 25
    soak.counts["restarts"] += 15
    soak.period = 1
    soak.focus_view()
    expect(lambda: blokka.alive() and blokka.boxes(), 30,
           "no game over within 30 s of 25 speed-ups: the clock is not at its fastest")

    started = time.monotonic()
    first_sample_at = started + (seconds / 2 if seconds < 120 else 60)
    first_sample = None
    while time.monotonic() < started + seconds:
        blokka.alive()
        soak.answer_and_check_boxes()
        if first_sample is None and time.monotonic() >= first_sample_at:
            first_sample = blokka.memory_kb()
        if desktop.active_window_id() != main.id:
            main.activate(seconds=0)
        roll = soak.rng.randrange(1000)
        if roll < 15:
            soak.restart()
        elif roll < 30:
            soak.random_spin()
        elif roll < 60:
            soak.resize()
        elif roll < 70:
            if soak.big_enough() and soak.spin_has_focus():
                soak.focus_view()
        else:
            soak.key_burst()
        time.sleep(0.01)
    blokka.alive()
    soak.answer_and_check_boxes()

    # Back at the first size the picture is whole again: judged on the
    # shot taken, by its own size (a box over the window hides a little of
    # the board at most).
    main.resize(soak.normal.width, soak.normal.height)
    expect(lambda: soak.answer_and_check_boxes() or blokka.layout_done(main), 10,
           "the layout is not restored after the resizes")

    def board_shown():
        soak.answer_and_check_boxes()
        return board_pixels(blokka.view_shot("restored")) > 20000
    expect(board_shown, 30, "no board in the view after the resizes")

    # A clock that still runs moves the piece between two pictures; a level
    # rise at 1 ms stops it for good, which the rules allow: said, not failed.
    def clock_runs():
        soak.answer_and_check_boxes()
        soak.restart()
        time.sleep(0.05)
        return blokka.boxes() or not blokka.picture_still(0.1) or blokka.boxes()
    clock = "running" if wait_until(clock_runs, 5) else "stopped"

    last_sample = blokka.memory_kb()
    played = time.monotonic() - started
    requests = blokka.close(again_after=2)
    log = blokka.log()
    warnings = sum(log.count(f"{lib}-{level}") for lib in ("Gtk", "GLib", "GLib-GObject", "Gdk", "Pango")
                   for level in ("WARNING", "CRITICAL"))
    first_sample = first_sample or last_sample
    c = soak.counts
    print("soak summary")
    print(f"  duration        : {played:.0f} s of play (seed {seed})")
    print(f"  keys sent       : {c['keys']}")
    print(f"  clicks          : {c['clicks']} ({c['spins']} spin, {c['restarts']} Restart, the rest on the view)")
    print(f"  resizes         : {c['resizes']}")
    print(f"  boxes answered  : {c['boxes']} (sizes: {soak.box_sizes or 'none'})")
    print(f"  clock at the end: {clock} (period by the clicks: {soak.period} ms)")
    print(f"  memory at start : VmRSS {first_sample['VmRSS']} kB, VmHWM {first_sample['VmHWM']} kB")
    print(f"  memory at end   : VmRSS {last_sample['VmRSS']} kB, VmHWM {last_sample['VmHWM']} kB")
    print(f"  toolkit warnings: {warnings} (in {blokka.artifacts.path('blokka.log')})")
    print(f"  exit            : closed after {requests} close request(s), status 0")
