"""On an X server without OpenGL (GLX) the program still starts: an empty
OpenGL report, "No context!" once (not once per render tick) over it, then
the main window where it asked to be, running without a view and without
further boxes, and a clean close.

Under openbox only: mutter draws the screen with OpenGL itself, so no
desktop runs it on a server without GLX."""

import pytest

from kit import expected
from kit.blokka import box_kind, frame_as_asked
from kit.waits import expect

pytestmark = [pytest.mark.no_glx, pytest.mark.window_managers("openbox")]


def test_without_opengl_one_no_context_box_then_play(blokka, desktop, wm):
    assert not desktop.has_extension("GLX"), "this X server offers GLX; the test needs one without"
    blokka.start()
    report = blokka.wait_for_window(expected.REPORT_TITLE, 30)
    assert report.client.height < expected.EMPTY_REPORT_BELOW, \
        f"the OpenGL report is {report.client}: not the empty one"

    no_context = blokka.wait_for_new_box(10, known=[report])
    assert no_context.title == "", f"a box titled \"{no_context.title}\" came up"

    def at_most_one_report():
        untitled = [box for box in blokka.boxes() if box_kind(box) not in ("report", None)]
        assert len(untitled) <= 1, f"{len(untitled)} untitled boxes are up: {blokka.describe()}"
        return True
    assert blokka.watch(3, at_most_one_report)

    blokka.answer_box(no_context)
    assert blokka.watch(2, at_most_one_report)
    assert [b for b in blokka.boxes() if box_kind(b) not in ("report", None)] == [], \
        "another \"No context!\" box came after the first was answered"
    blokka.answer_box(report)

    main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 15)
    expect(lambda: frame_as_asked(main), 10,
           lambda: f"outer frame {main.frame}, not at {expected.FRAME_ASKED}")
    assert blokka.watch(3, lambda: not blokka.boxes()), f"boxes after start-up: {blokka.describe()}"
    blokka.close()
