"""The arrow keys, pressed on the X server's keyboard, steer the piece as
the screen shows: Left and Right move it a column (not through the wall),
Up turns it, Down drops it to the floor while the next comes in at the top.

The game clock has run since the start, behind the OpenGL report, however
long that took. The test first slows it to half a minute a row with the
spin button, so that the piece stays in the top half of the view while it
is steered; a piece already lower than that is dropped, and the next one,
which enters at the top, is steered. The clock may still lower the piece a
row at any time, so moves are told by its columns alone and turns by its
outline, and every wait allows for a busy machine: each ends as soon as
the screen shows what it waits for."""

from kit.blokka import cell_width, floor_census, view_census
from kit.waits import expect

# 800 ms x 1.2 ** 20: about 31 s a row.
SLOWING_CLICKS = 20
SECONDS = 20


def near(a, b):
    return a is not None and abs(a - b) <= 3


def test_arrow_keys_steer_the_piece(blokka, desktop):
    main = blokka.open_main_window()
    blokka.click_spin("down", SLOWING_CLICKS)

    def top_half(what):
        shot = blokka.shot(main, what)
        return view_census(shot, 0, shot.height // 2)["solid"]

    def piece():
        return top_half("piece")

    def piece_left():
        """None while no piece is to be seen in the top half."""
        cubes = piece()
        return cubes.left if cubes.count else None

    def floor_cubes(what):
        return floor_census(blokka.shot(main, what))["solid"].count

    def drop_and_expect_the_next_piece(what):
        on_floor = floor_cubes(f"{what}, before")
        desktop.key("Down")
        expect(lambda: floor_cubes(what) > on_floor and piece().count > 0, SECONDS,
               f"after Down ({what}) no piece lies at the bottom with a new one at the top")

    first = view_census(blokka.shot(main, "start"))
    assert first["solid"].count > 0, "no piece in the view"
    cell = cell_width(first)
    board_left = first["panel"].left
    if first["solid"].bottom >= main.client.height // 2:
        drop_and_expect_the_next_piece("the first piece, already low")
    start = piece()
    assert start.width <= 4 * cell and start.height <= 4 * cell, \
        f"more than one piece in the top half: cubes span {start.box}"

    def expect_columns(keys, columns):
        before = piece()
        desktop.key(*keys)
        shift = columns * cell
        expect(lambda: (lambda p: p.count and near(p.left, before.left + shift)
                        and near(p.right, before.right + shift))(piece()), SECONDS,
               lambda: f"after {keys} the piece spans {piece().box}, not {columns} column(s) "
                       f"from {before.box}")

    expect_columns(["Left"], -1)
    expect_columns(["Right", "Right"], 2)

    before = piece()
    desktop.key("Up")
    expect(lambda: (lambda p: p.count and (p.left, p.width, p.height)
                    != (before.left, before.width, before.height))(piece()), SECONDS,
           lambda: f"Up leaves the piece as it was ({before.box})")

    # Ten Lefts take the piece from anywhere to the first column. One more
    # Left, then a Right, leave it one column from the wall; had the Left
    # gone through the wall, the Right would bring it back to the first.
    desktop.key(*["Left"] * 10)

    def in_first_column(left):
        return left is not None and board_left <= left < board_left + cell
    expect(lambda: in_first_column(piece_left()), SECONDS,
           lambda: f"after ten Lefts the piece stops at {piece_left()}, not in the first column "
                   f"(board from {board_left})")
    at_wall = piece_left()
    desktop.key("Left", "Right")
    expect(lambda: near(piece_left(), at_wall + cell), SECONDS,
           lambda: f"after Left at the wall and Right the piece stands at {piece_left()}, "
                   f"not one column from the wall ({at_wall + cell})")

    drop_and_expect_the_next_piece("the steered piece")
    blokka.close()
