"""The view follows the layout down to nothing: from a huge client area to
a 1 x 1 one, where the layout's nine tenths of one pixel leave the view
no area, the view is not shown and the game draws nothing (its CPU over a
few seconds stays small, under a quarter of a core); the next size with
area, the default one, brings the board back."""

import time

from kit import expected
from kit.waits import expect, wait_until

SECONDS_MEASURED = 3
MOST_CPU_SHARE = 0.25


def view_follows(blokka, main):
    client = main.client
    width, height = expected.view_size(client.width, client.height)
    view = blokka.view(main)
    if width * height == 0:
        # Nothing of it within the client area (X has no window of no size).
        return view is None or (min(view.right, client.width) - max(view.x, 0) <= 0
                                or min(view.bottom, client.height) - max(view.y, 0) <= 0)
    return view is not None and (view.width, view.height) == (width, height)


def test_a_view_without_area_draws_nothing_and_comes_back(blokka):
    main = blokka.open_main_window()
    normal = main.client

    main.resize(10000, 10000)
    expect(lambda: main.client.width > normal.width and blokka.layout_done(main), 10,
           lambda: f"the window does not grow: {main.client}, view {blokka.view(main)}")
    main.resize(1, 1)
    expect(lambda: main.client.width < 10 or main.client.height < 10, 10,
           lambda: f"the window does not shrink: {main.client}")
    wait_until(lambda: view_follows(blokka, main), 5)
    assert view_follows(blokka, main), \
        f"in a client area of {main.client} the view is {blokka.view(main)}"

    cpu_before, started = blokka.cpu_seconds(), time.monotonic()
    time.sleep(SECONDS_MEASURED)
    share = (blokka.cpu_seconds() - cpu_before) / (time.monotonic() - started)
    assert share < MOST_CPU_SHARE, \
        f"with no view to draw the game keeps {share:.2f} of a core busy"

    main.resize(normal.width, normal.height)
    expect(lambda: (main.client.width, main.client.height) == (normal.width, normal.height)
           and blokka.layout_done(main), 10,
           lambda: f"back at {normal.width}x{normal.height} the view is {blokka.view(main)}")
    blokka.expect_board_on_screen()
    blokka.close()
