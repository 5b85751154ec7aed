"""An X server without OpenGL (GLX): no view, but the program plays on.

Pushed about at its fastest clock (a game over every second or so, and a
storm of resizes with keys sent throughout) it says "No context!" once
only, shows no titled window and closes with status 0. And the Restart
and spin buttons stay the player's: after a resize they stand where the
layout puts them, inside the window, not where they were made."""

import random
import time

import pytest

from kit import expected
from kit.blokka import box_kind
from kit.waits import expect, holds_for

pytestmark = [pytest.mark.no_glx, pytest.mark.window_managers("openbox")]


def open_without_view(blokka, desktop):
    assert not desktop.has_extension("GLX"), "this X server offers GLX"
    blokka.start()
    report = blokka.wait_for_window(expected.REPORT_TITLE, 60)
    assert report.client.height < expected.EMPTY_REPORT_BELOW, \
        f"the OpenGL report is {report.client}: not the empty one"
    return report


def test_no_context_once_through_a_storm(blokka, desktop):
    report = open_without_view(blokka, desktop)
    no_context = expect(lambda: blokka.alive() and blokka.boxes_of_kind("no-context"), 10,
                        lambda: f"no \"No context!\" box ({blokka.describe()})")[0]
    blokka.answer_box(no_context)

    def only_the_report():
        # A window on its way may be listed a moment longer: asked again.
        return blokka.windows() == [report] or (time.sleep(0.3) or blokka.windows() == [report])
    assert holds_for(only_the_report, 3), \
        f"besides the OpenGL report the program shows: {blokka.describe()}"
    blokka.press_ok(report)
    main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 30)
    normal = main.client
    seen = set()

    def answer_all():
        for box in blokka.boxes():
            kind = box_kind(box)
            assert kind != "titled", f"a window \"{box.title}\" came up"
            assert kind != "no-context", "a second \"No context!\" box came up"
            blokka.press_ok(box)
            seen.add(box.id)

    # Without a view the controls may stand where they were made or where
    # the layout puts them; a click on both spots reaches the control
    # wherever it is (the other lands on the bare frame).
    column = expected.scaled(expected.COLUMN_AT, normal.width)
    made_restart, made_spin = expected.CONTROLS_MADE_AT
    laid_restart = (column + 23, expected.scaled(expected.RESTART_AT, normal.height) + 18)
    laid_spin = (column + 53, expected.scaled(expected.SPIN_AT, normal.height) + 18)
    for click in range(25):
        answer_all()
        client = main.client
        shift = -6 if click % 2 else 6
        for x, y in (made_restart, laid_restart, (made_spin[0] + shift, made_spin[1]),
                     (laid_spin[0] + shift, laid_spin[1])):
            desktop.click(client.x + x, client.y + y)
    expect(lambda: answer_all() or seen, 30, "no game over within 30 s of 25 speed-ups")

    sizes = [(normal.width, 1), (1, normal.height), (1, 1), (40, 30), (640, 400), (1580, 940),
             (normal.width, normal.height)]
    rng = random.Random(11)
    for round_ in range(1, 301):
        blokka.alive()
        size = rng.choice(sizes) if round_ % 2 else (rng.randrange(1580) + 1, rng.randrange(940) + 1)
        main.resize(*size)
        desktop.key(rng.choice(KEYS), rng.choice(KEYS), delay=0)
        if round_ % 5 == 0:
            answer_all()
    main.resize(normal.width, normal.height)
    holds_for(lambda: answer_all() or True, 3)
    assert seen, "no game ended"
    blokka.close(again_after=2)


KEYS = ["Left", "Right", "Up", "Down"]


def test_controls_follow_the_layout_without_a_view(blokka, desktop):
    open_without_view(blokka, desktop)

    def reports_answered():
        blokka.answer_boxes()
        return not blokka.boxes() and blokka.window_titled(expected.MAIN_TITLE)
    main = blokka.main = expect(reports_answered, 15, lambda: f"the reports do not go ({blokka.describe()})")
    main.resize(1000, 600)
    expect(lambda: (main.client.width, main.client.height) == (1000, 600), 10,
           lambda: f"the window manager gives {main.client}, not 1000x600")

    def controls_there():
        button = blokka.control(expected.RESTART_AT, 40)
        spin = blokka.control(expected.SPIN_AT, 40)
        column = expected.scaled(expected.COLUMN_AT, 1000)
        return all(c.count > 100 and abs(c.left - column) <= 2 for c in (button, spin)) and \
            abs(button.top - expected.scaled(expected.RESTART_AT, 600)) <= 2 and \
            abs(spin.top - expected.scaled(expected.SPIN_AT, 600)) <= 2
    expect(controls_there, 5, "at 1000x600 the Restart and spin buttons are not where the layout puts them")
    blokka.close(again_after=2)
