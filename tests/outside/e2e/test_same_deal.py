"""Every run of the program deals the same pieces. Two runs, one after the
other, get the same input: the clock slowed until it moves nothing, then
keys that send each piece left, nowhere or right and drop it. After every
drop the view shows the pieces dropped so far and the next one at the
top, and that picture is the same in both runs. (The ticks before the
slow-down lower the first piece, but its drop puts it in the same place
however far it had come.)"""

import time

from kit import picture
from kit.blokka import Blokka
from kit.waits import wait_until

# 800 ms lengthened 25 times by a fifth: more than a minute a row.
SLOW_DOWNS = 25
DROPS = 9
# Three stacks side by side, so that nine pieces fit without a game over.
MOVES = [["Left"] * 5, [], ["Right"] * 5]


def play(program, desktop):
    main = program.open_main_window()
    size = (main.client.width, main.client.height)
    program.click_spin("down", SLOW_DOWNS)
    pictures, previous = [], None
    for drop in range(DROPS):
        keys = MOVES[drop % 3] + ["Down"]
        desktop.key(*keys)

        def settled():
            after = program.view_shot(f"drop {drop + 1}")
            time.sleep(0.2)
            again = program.view_shot(f"drop {drop + 1}, again")
            new = previous is None or not picture.same(after, previous)
            return new and picture.same(after, again) and after
        shown = wait_until(settled, 10)
        assert shown, f"the view does not settle on a new picture after drop {drop + 1} ({keys})"
        pictures.append(shown)
        previous = shown
    program.close()
    return size, pictures


def test_two_runs_deal_the_same_pieces(blokka, desktop, session, artifacts, blokka_binary):
    first_size, first = play(blokka, desktop)
    second_program = Blokka(desktop, blokka_binary, artifacts, env=session.env)
    try:
        second_size, second = play(second_program, desktop)
    finally:
        second_program.stop()
    assert first_size == second_size, f"client areas {first_size} and {second_size}"
    for drop, (a, b) in enumerate(zip(first, second), start=1):
        if not picture.same(a, b):
            artifacts.save(a, f"first-{drop}.png")
            artifacts.save(b, f"second-{drop}.png")
            raise AssertionError(f"after drop {drop} the two runs show different pieces "
                                 f"(first-{drop}.png, second-{drop}.png)")
