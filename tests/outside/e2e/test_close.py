"""A close request as the window manager's close box sends it: the
untitled "close!" notice comes up alone, the main window stays and the
game goes on behind it; once it is answered the program ends with 0. A
request that comes again once the notice was answered changes nothing."""

import os
import signal

from kit import picture
from kit.blokka import box_kind
from kit.waits import expect


def test_close_shows_the_notice_and_ends_with_0(blokka):
    main = blokka.open_main_window()
    main.close_request()
    notice = blokka.wait_for_new_box(10)
    assert notice.title == "", f"the close notice has the title \"{notice.title}\""
    assert box_kind(notice) == "close", f"the box {notice} is not the small \"close!\" notice"
    assert blokka.boxes() == [notice], f"more than the one notice is up: {blokka.describe()}"
    assert main in blokka.windows(), "the main window went before the notice was answered"

    # The clocks run on behind the notice: the piece falls a row every
    # 800 ms, so the view changes within a few seconds.
    first = blokka.shot(main, "behind the notice")
    expect(lambda: not picture.same(first, blokka.shot(main, "behind the notice, later")), 5,
           "the view stands still while the close notice is up")

    blokka.answer_box(notice)
    blokka.ends_by_itself(10, "the notice was answered")


def test_a_request_again_after_the_answer_ends_the_program_all_the_same(blokka, desktop):
    """A player who clicks the close box twice: the second request comes
    after the notice was answered but before the toolkit deletes the
    window at idle time. With the program stopped, the answer and the
    second request wait in its queue in that order. No second notice
    comes, and the program ends with 0 (any box that comes is answered,
    so that a crash at its answer shows as the status)."""
    main = blokka.open_main_window()
    main.close_request()
    notice = blokka.wait_for_new_box(10)
    assert notice.activate(), "the notice never got the focus"
    os.kill(blokka.pid, signal.SIGSTOP)
    try:
        desktop.key("Return", delay=0)
        main.close_request()
    finally:
        os.kill(blokka.pid, signal.SIGCONT)

    later_boxes = set()
    def ended_with_boxes_answered():
        for box in blokka.boxes():
            later_boxes.add(box)
            blokka.press_ok(box)
        return not blokka.running
    expect(ended_with_boxes_answered, 10, "the program is still running 10 s after the notice was answered")
    blokka.expect_status_0()
    assert later_boxes <= {notice}, f"{len(later_boxes - {notice})} more boxes came after the notice was answered"
