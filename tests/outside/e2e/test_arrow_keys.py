"""The arrow keys, pressed on the X server's keyboard, steer the piece as
the screen shows: Left and Right move it a column (not through the wall),
Up turns it, Down drops it to the floor while the next comes in at the top.

Until the first drop the board is empty, so every cube on the screen is
the falling piece's. The clock may lower the piece a row at any time, so
moves are told by its columns alone and turns by its outline."""

import time

from kit.blokka import cell_width, floor_census, view_census
from kit.waits import expect


def near(a, b):
    return abs(a - b) <= 3


def test_arrow_keys_steer_the_piece(blokka, desktop):
    main = blokka.open_main_window()

    def piece():
        return view_census(blokka.shot(main, "piece"))["solid"]

    first = view_census(blokka.shot(main, "start"))
    start = first["solid"]
    assert start.count > 0, "no piece in the view"
    cell = cell_width(first)
    board_left = first["panel"].left
    assert start.width <= 4 * cell and start.height <= 4 * cell, \
        f"more than one piece on the board at the start: cubes span {start.box}"
    assert start.bottom < main.client.height // 2, f"the piece {start.box} is already low"

    def expect_columns(keys, columns):
        before = piece()
        desktop.key(*keys)
        shift = columns * cell
        expect(lambda: (lambda p: near(p.left, before.left + shift)
                        and near(p.right, before.right + shift))(piece()), 3,
               lambda: f"after {keys} the piece spans {piece().box}, not {columns} column(s) "
                       f"from {before.box}")

    expect_columns(["Left"], -1)
    expect_columns(["Right", "Right"], 2)

    before = piece()
    desktop.key("Up")
    expect(lambda: (lambda p: (p.left, p.width, p.height)
                    != (before.left, before.width, before.height))(piece()), 3,
           lambda: f"Up leaves the piece as it was ({before.box})")

    # Against the left wall a further Left changes nothing.
    desktop.key(*["Left"] * 10)

    def settled():
        left = piece().left
        time.sleep(0.3)
        return piece().left == left
    expect(settled, 5, "the piece keeps moving after the Left presses")
    at_wall = piece().left
    assert board_left <= at_wall < board_left + cell, \
        f"the piece stops at {at_wall}, not in the first column (board from {board_left})"
    desktop.key("Left")
    time.sleep(0.3)
    assert piece().left == at_wall, "Left at the wall moves the piece"

    # Down drops the piece onto the floor, and the next one enters at the top.
    desktop.key("Down")

    def dropped():
        shot = blokka.shot(main, "dropped")
        return (floor_census(shot)["solid"].count > 0
                and view_census(shot, 0, shot.height // 2)["solid"].count > 0)
    expect(dropped, 3, "after Down no piece lies at the bottom with a new one at the top")
    blokka.close()
