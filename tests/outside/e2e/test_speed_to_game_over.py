"""Clicks on the spin button's "+" speed the game up; left alone, the
pieces pile up until one finds no room: the untitled game-over box comes
up over an emptied board, and once it is answered play goes on."""

from kit import expected
from kit.blokka import box_kind, floor_census
from kit.waits import expect

# 800 ms shortened 16 times by a fifth: 20 ms a row.
SPEED_UPS = 16


def test_speed_up_to_game_over_and_play_on(blokka):
    main = blokka.open_main_window()
    client = main.client
    spin = blokka.control(expected.SPIN_AT)
    column = expected.scaled(expected.COLUMN_AT, client.width)
    top = expected.scaled(expected.SPIN_AT, client.height)
    assert spin.box and column <= spin.left <= column + 2 and top <= spin.top <= top + 2, \
        f"no spin button drawn at ({column}, {top}): what is there spans {spin.box}"
    blokka.click_spin("up", SPEED_UPS)

    box = blokka.wait_for_new_box(90)
    assert box.title == "", f"the game-over box has the title \"{box.title}\""
    assert box_kind(box) == "game-over", f"{box} is not the wide game-over box"

    # The box is shown after the board was emptied, and the game clock
    # waits for its answer: the screen comes to show no cube at the bottom
    # (a compositing manager may still show the last frame for a moment).
    def emptied():
        floor = floor_census(blokka.shot(main, "behind the game-over box"))
        return floor["solid"].count == 0 and floor["panel"].count > 0
    expect(emptied, 3, "cubes are left at the bottom behind the game-over box (or no board)")

    blokka.answer_box(box)
    assert main in blokka.windows(), "the main window went with the game-over box"
    blokka.alive()
    expect(lambda: floor_census(blokka.shot(main, "play on"))["solid"].count > 0, 20,
           "no piece reaches the bottom of the board after the game over")
    blokka.close()
