"""Hundreds of resizes of the main window from outside, as fast as the
window manager takes them, down to one pixel wide or high (a request for
0 is refused by X) and back: the program lives through them without a
box, and at the first size again shows the board laid out as before."""

import random

import pytest

from kit.picture import board_pixels
from kit.waits import expect, wait_until

pytestmark = pytest.mark.window_managers("openbox")


def test_resize_storm(blokka):
    main = blokka.open_main_window()
    normal = main.client
    before = board_pixels(blokka.view_shot("before the storm"))
    assert before > 20000, f"no board before the storm ({before} board pixels)"

    sizes = [(normal.width, 1), (1, normal.height), (1, 1), (2, 1), (1, 2), (normal.width, 0),
             (0, normal.height), (10, 10), (11, 7), (300, 200), (1580, 940), (1000, 600),
             (normal.width, normal.height)]
    rng = random.Random(7)
    smallest = None
    for round_ in range(1, 401):
        if round_ % 3:
            size = rng.choice(sizes)
        else:
            size = (rng.randrange(1580) + 1, rng.randrange(940) + 1)
        # Half the requests as the client makes them, half as a pager does.
        main.resize(*size, by_manager=round_ % 2 == 0)
        if round_ % 25 == 0:
            blokka.alive()
            assert not blokka.boxes(), f"a box came up during the storm: {blokka.describe()}"
            blokka.client_size(main)
            client = main.client
            if smallest is None or client.width * client.height < smallest.width * smallest.height:
                smallest = client

    # The smallest the window manager gives: one pixel each way.
    main.resize(1, 1)
    wait_until(lambda: blokka.client_size(main) == (1, 1), 5)
    main.resize(normal.width, normal.height)
    expect(lambda: blokka.client_size(main) == (normal.width, normal.height)
           and blokka.layout_done(main), 10,
           lambda: f"after the storm the client is {main.client} and the view {blokka.view(main)}")
    expect(lambda: board_pixels(blokka.view_shot("after the storm")) > before * 9 // 10, 10,
           lambda: f"the board is not back ({before} board pixels before)")
    assert not blokka.boxes(), f"a box is up after the storm: {blokka.describe()}"
    blokka.close(again_after=2)
