"""Every box the program shows, on a common laptop's screen of 1366 x 768:
the OpenGL report at start-up, a game-over box reached by hard drops and
the "close!" notice each lie wholly within the work area, frame and all,
and are painted as the screen shows them (over the main window too), and
so does the main window. A click on the report's OK button closes it.
Where the window managers differ (placement, maximizing, decorations)
only this is asked: what a player needs to see and reach."""

import time

import pytest

from kit import expected
from kit.picture import census
from kit.waits import expect, wait_until

pytestmark = pytest.mark.screen(1366, 768)


def within_work_area(window, desktop):
    frame = window.frame
    return frame is not None and frame.within(desktop.work_area)


def painted(blokka, box):
    """Mostly the toolkit's light background, some text and the button's
    border drawn on it, little black. (The text is grey, not dark, while
    the box does not have the focus: mutter gives a box that comes up
    while keys are pressed elsewhere the focus or not.)"""
    kinds = census(blokka.shot(box, "box"))
    area = box.client.width * box.client.height
    drawn = kinds["ink"].count - kinds["backdrop"].count
    return (kinds["light"].count * 2 > area and drawn > 50
            and kinds["backdrop"].count * 10 < area)


def check_box(blokka, desktop, box, name):
    expect(lambda: within_work_area(box, desktop), 10,
           lambda: f"the {name} (frame {box.frame}) is not within the work area {desktop.work_area}")
    expect(lambda: painted(blokka, box), 10,
           lambda: f"the {name} is not painted as a box (windows from the bottom up: "
                   f"{desktop.stacking()})")


def test_every_box_within_the_work_area_and_ok_reachable(blokka, desktop):
    assert desktop.work_area, "the window manager announces no work area"
    blokka.start()
    report = blokka.wait_for_window(expected.REPORT_TITLE, 30)
    check_box(blokka, desktop, report, "OpenGL report")

    (left, top, right, bottom), shot = blokka.ok_button(report)
    assert bottom - top >= 15 and right - left >= 30 and bottom <= shot.height, \
        f"no button at the foot of the report: the lowest drawing spans {left},{top} to {right},{bottom}"
    client = report.client
    desktop.click(client.x + (left + right) // 2, client.y + (top + bottom) // 2)
    expect(lambda: blokka.gone(report), 5, "a click on OK does not close the OpenGL report")

    main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 15)
    expect(lambda: blokka.layout_done(main), 10, "the view never takes 9/10 of the client width")
    expect(lambda: within_work_area(main, desktop), 10,
           lambda: f"the main window (frame {main.frame}) is not within the work area {desktop.work_area}")
    main.activate()

    def game_over():
        desktop.key("Down", delay=0)
        time.sleep(0.15)
        return blokka.boxes()
    assert wait_until(game_over, 60), "no game-over box after a minute of hard drops"
    box = blokka.wait_for_new_box(5)
    check_box(blokka, desktop, box, "game-over box")
    blokka.answer_box(box)

    main.close_request()
    notice = blokka.wait_for_new_box(10)
    check_box(blokka, desktop, notice, "\"close!\" box")
    blokka.answer_box(notice)
    blokka.ends_by_itself(10, "the notice was answered")
