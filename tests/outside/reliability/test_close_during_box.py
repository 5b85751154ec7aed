"""Close requests while a box is up. A close request on the OpenGL report
dismisses it like its OK. One on the main window while a game-over box is
up is dropped (the toolkit keeps the other windows disabled while a modal
box runs), so no "close!" piles up on the game-over box and the program
goes on; one once no box is up shows "close!". A second request while
"close!" is up shows no second one, and OK ends the program with 0."""

import time

import pytest

from kit import expected
from kit.blokka import box_kind
from kit.waits import expect, wait_until

pytestmark = pytest.mark.window_managers("openbox")


def test_close_requests_behind_boxes(blokka):
    blokka.start()
    report = blokka.wait_for_window(expected.REPORT_TITLE, 60)
    report.close_request()
    main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 30)
    expect(lambda: blokka.layout_done(main), 15, "the view never takes 9/10 of the client width")
    assert blokka.watch(2, lambda: not blokka.boxes()), f"boxes after the report: {blokka.describe()}"

    blokka.speed_up(25)
    blokka.click_view()
    expect(lambda: blokka.alive() and blokka.boxes_of_kind("game-over"), 20,
           lambda: f"no game-over box at the fastest clock ({blokka.describe()})")
    main.close_request()
    assert blokka.watch(3, lambda: len(blokka.boxes()) <= 1), \
        f"more than one box is up at once: {blokka.describe()}"
    assert not blokka.boxes_of_kind("close"), "a \"close!\" box came over the game-over box"

    blokka.answer_boxes()
    wait_until(lambda: blokka.boxes_of_kind("close"), 2)
    blokka.alive()

    # Asked again with no box up (a game-over box at 1 ms may come first).
    def request_close():
        for box in blokka.boxes():
            if box_kind(box) == "close":
                return True
            blokka.press_ok(box)
        main.close_request()
        time.sleep(0.5)
        return blokka.boxes_of_kind("close")
    expect(request_close, 15, "no \"close!\" box for a close request with no box up")

    main.close_request()
    time.sleep(2)
    closes = blokka.boxes_of_kind("close")
    assert len(closes) == 1, f"{len(closes)} \"close!\" boxes after a second request: {blokka.describe()}"

    # The clock runs on behind "close!": game-over boxes may come on top.
    def gone_with_boxes_answered():
        blokka.answer_boxes()
        return not blokka.running
    expect(gone_with_boxes_answered, 20, "the program is still running 20 s after \"close!\" was answered")
    blokka.expect_status_0()
