"""The window resized from outside, as a user drags its border: at every
size the view takes the left nine tenths at full height with the board in
its middle, and the controls stand in one column at 92 % of the width:
the label at 10 %, Restart at 40 % and the spin button at 70 % of the
height, with nothing else beside the view. Restart works where the
layout put it, and the keys steer the next piece at once."""

import time

from kit import expected
from kit.blokka import floor_census, view_census
from kit.picture import census
from kit.waits import expect

SIZES = [(1000, 600), (1400, 800), (700, 900), (640, 400)]


def check_layout(blokka, main):
    client = main.client
    W, H = client.width, client.height
    view_width, _ = expected.view_size(W, H)
    column = expected.scaled(expected.COLUMN_AT, W)
    label_y = expected.scaled(expected.LABEL_AT, H)
    button_y = expected.scaled(expected.RESTART_AT, H)
    spin_y = expected.scaled(expected.SPIN_AT, H)
    shot = blokka.shot(main, f"layout {W}x{H}")
    at = f"{W}x{H}"

    view = view_census(shot)
    assert view["backdrop"].count and view["panel"].count and view["outline"].count, \
        f"{at}: no board in the view"
    middle = (view["panel"].left + view["panel"].right) // 2
    assert abs(middle - view_width // 2) <= view_width // 50, \
        f"{at}: the board {view['panel'].box} is not in the middle of the view 0..{view_width}"

    def ink(left, top, width, height):
        return census(shot, left, top, width, height)["ink"]

    # Nothing between the view and the column, nothing above the label,
    # nothing between the controls (the label may be taller than its
    # text, so the gaps start a little below where the text could end).
    assert ink(view_width, 0, column - view_width, H).count == 0, \
        f"{at}: something stands between the view and the column at {column}"
    assert ink(column, 0, W - column, label_y).count == 0, f"{at}: something above the label"
    assert ink(column, label_y, W - column, 40).count, f"{at}: no label text at ({column}, {label_y})"
    assert ink(column, label_y + 40, W - column, button_y - label_y - 40).count == 0, \
        f"{at}: something between the label and the Restart button"
    restart = ink(column, button_y, W - column, 40)
    assert restart.count and restart.left - column <= 2 and restart.top - button_y <= 2, \
        f"{at}: no Restart button at ({column}, {button_y}): {restart.box}"
    assert ink(column, button_y + 40, W - column, spin_y - button_y - 40).count == 0, \
        f"{at}: something between the Restart button and the spin button"
    spin = ink(column, spin_y, W - column, 40)
    assert spin.count and spin.left - column <= 2 and spin.top - spin_y <= 2, \
        f"{at}: the spin button is not at ({column}, {spin_y}) but spans {spin.box}"
    assert ink(column, spin_y + 42, W - column, H - spin_y - 42).count == 0, \
        f"{at}: something below the spin button"


def expect_layout(blokka, main, seconds=5):
    """The screen comes to show the layout: a compositing manager may show
    the window's last frame, at its old size, for a moment after a resize."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            return check_layout(blokka, main)
        except AssertionError:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.1)


def test_layout_follows_every_size_and_restart_works(blokka, desktop):
    main = blokka.open_main_window()

    def label_written():
        return blokka.control(expected.LABEL_AT, 40).count > 0
    expect(label_written, 5, "the label stays empty")
    expect_layout(blokka, main)

    for width, height in SIZES:
        main.move_resize(10, 10, width, height)
        expect(lambda: (main.client.width, main.client.height) == (width, height), 10,
               lambda: f"the client area is {main.client}, not {width}x{height}")
        expect(lambda: blokka.layout_done(main), 10,
               lambda: f"{width}x{height}: the view is {blokka.view(main)}")
        expect_layout(blokka, main)

    def floor_cubes():
        return floor_census(blokka.shot(main, "floor"))["solid"].count
    desktop.key("Down")
    expect(lambda: floor_cubes() > 0, 3, "Down leaves no piece on the floor")
    blokka.click_restart()
    expect(lambda: floor_cubes() == 0, 3, "a click on Restart leaves the floor as it was")

    before = view_census(blokka.shot(main, "after restart"))["solid"]
    desktop.key("Left")
    expect(lambda: view_census(blokka.shot(main, "moved"))["solid"].left != before.left, 3,
           "after Restart the Left key does not reach the piece")
    blokka.close()
