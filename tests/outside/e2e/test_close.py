"""A close request as the window manager's close box sends it: the
untitled "close!" notice comes up alone, the main window stays and the
game goes on behind it; once it is answered the program ends with 0."""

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
