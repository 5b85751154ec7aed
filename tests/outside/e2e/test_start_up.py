"""Start-up as a player sees it: first the OpenGL report, alone, answered
from outside; then the main window "Blokka", never titled "Opengl", with
its frame where it asked to be (or, under a manager that places windows
itself, within the work area), showing the board and the falling piece."""

from kit import expected
from kit.blokka import board_drawn, frame_as_asked
from kit.picture import census
from kit.waits import expect


def test_report_first_then_the_board(blokka, desktop, wm):
    blokka.start()

    def report_alone():
        assert blokka.window_titled(expected.FIRST_FRAME_TITLE) is None, \
            "a window titled \"Opengl\" is on the screen"
        return blokka.window_titled(expected.REPORT_TITLE)
    report = expect(report_alone, 30, lambda: f"no report within 30 s ({blokka.describe()})")
    assert blokka.windows() == [report], f"besides the report: {blokka.describe()}"

    blokka.answer_box(report)
    main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 15)
    assert blokka.window_titled(expected.FIRST_FRAME_TITLE) is None

    if wm == "openbox":
        expect(lambda: frame_as_asked(main), 10,
               lambda: f"outer frame {main.frame}, not {expected.FRAME_ASKED}")
    expect(lambda: main.frame and main.frame.within(desktop.work_area), 10,
           lambda: f"outer frame {main.frame} is not within the work area {desktop.work_area}")

    expect(lambda: blokka.layout_done(main), 10, "the view does not take 9/10 of the client width")
    client = main.client
    view_width, _ = expected.view_size(client.width, client.height)

    kinds = blokka.expect_board_on_screen(10, judge=board_drawn)
    panel, solid = kinds["panel"], kinds["solid"]
    assert panel.left <= solid.left and solid.right <= panel.right, \
        f"the piece {solid.box} is not on the board {panel.box}"

    # Beside the view only the toolkit's light background and the controls
    # (their text has greys of its own, so only black and colour tell).
    beside = census(blokka.shot(main, "beside the view"), view_width, 0,
                    client.width - view_width, client.height)
    assert beside["backdrop"].count == 0 and beside["colour"].count == 0, \
        f"the view spills past 9/10 of the width: {beside['backdrop']}, {beside['colour']}"
    assert beside["light"].count > (client.width - view_width) * client.height // 2

    blokka.close()
