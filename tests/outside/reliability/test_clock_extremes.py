"""The game clock at its extremes, set from outside with the spin button.

26 speed-ups from 800 ms bring the period to 0 and the clock stops for
good: the piece stands, further clicks on either arrow do not start it,
the keys still play, Restart empties the board and leaves it stopped.

90 slow-downs in a row: the 82nd would take the period past the longest a
clock holds; it must not wrap round to a short or negative one. The piece
then stands (a tick is days away), the keys still play, and 70 speed-ups
(down to some 352 ms) start it falling again."""

import time

import pytest

from kit import expected
from kit.blokka import cell_width, view_census

pytestmark = pytest.mark.window_managers("openbox")

KEYS_PLAY = ["Down", "Left", "Right", "Up"]


def periods_after(clicks, start=expected.FIRST_PERIOD_MS):
    period = start
    for step in clicks:
        period = expected.faster(period) if step == "up" else expected.slower(period)
    return period


def expect_keys_play(blokka, keys):
    for key in keys:
        assert blokka.picture_changes_by(lambda: blokka.input.key(key)), \
            f"{key} changes nothing on the view"


def test_the_clock_stops_at_period_0_for_good(blokka):
    blokka.open_main_window()
    assert not blokka.picture_still(2), "the piece does not fall at the start"
    steps = 0
    while periods_after(["up"] * steps) > 0:
        steps += 1
    assert steps == 26
    blokka.speed_up(steps)

    # A click that a game-over box took after all is made again.
    clicks = steps

    def stands():
        blokka.answer_boxes()
        time.sleep(0.3)
        return not blokka.boxes() and blokka.picture_still(1) and not blokka.boxes()
    while not stands():
        assert clicks < 30, f"the piece still falls after {clicks} speed-ups"
        blokka.speed_up(1)
        clicks += 1
    blokka.click_view()
    assert blokka.picture_still(2), f"the piece moves again after {clicks} clicks ({blokka.describe()})"

    blokka.click_spin("up", 3, pause=0.04)
    blokka.click_spin("down", 3, pause=0.04)
    blokka.click_view()
    assert blokka.picture_still(2), "spin clicks brought the stopped clock back"

    expect_keys_play(blokka, ["Down", "Left", "Right", "Up", "Down"])
    assert blokka.picture_changes_by(blokka.click_restart), "Restart changes nothing"
    assert blokka.picture_changes_by(lambda: blokka.input.key("Down")), \
        "after Restart the keys do not reach the view"
    assert blokka.picture_still(2), "the clock runs again after Restart"
    blokka.alive()
    assert not blokka.boxes(), f"a box is up: {blokka.describe()}"
    blokka.close(again_after=2)


def rows_fallen(blokka, seconds):
    """Rows the pieces fall in SECONDS, watched from the top of the cubes
    (the falling piece is above those that lie on the board): every step
    down counts, the jump up to a new piece does not."""
    rows, last, cell = 0.0, None, None
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        kinds = view_census(blokka.shot(blokka.main, "falling piece"))
        cell = cell or cell_width(kinds)
        top = kinds["solid"].top if kinds["solid"].box else None
        if last is not None and top is not None and top > last:
            rows += (top - last) / cell
        last = top
    return rows


def test_slow_downs_saturate_at_the_longest_period(blokka):
    assert periods_after(["down"] * 90) == expected.LONGEST_PERIOD_MS
    period = periods_after(["down"] * 90 + ["up"] * 70)
    assert 300 < period < 400
    blokka.open_main_window()
    blokka.click_spin("down", 90, pause=0.04)
    blokka.click_view()
    blokka.alive()
    assert not blokka.boxes(), f"a box came up: {blokka.describe()}"
    assert blokka.picture_still(3), "after 90 slow-downs the piece still falls: the period wrapped round"
    expect_keys_play(blokka, KEYS_PLAY)

    blokka.click_spin("up", 70, pause=0.04)
    blokka.click_view()
    assert not blokka.picture_still(2), "70 speed-ups from the slowest clock do not start the piece"
    # From the longest period, not from one that wrapped round: the piece
    # falls at most twice as fast as a row every period. (On a busy
    # machine up to six rows were seen where four were due; a period that
    # wrapped round falls five times as fast.)
    seconds = 1.5
    rows = rows_fallen(blokka, seconds)
    most = 2 * seconds * 1000 / period + 1
    assert rows <= most, \
        f"the piece falls {rows} rows in {seconds} s, more than the {most:.1f} of a {period} ms clock"
    blokka.close(again_after=2)
