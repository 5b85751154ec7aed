"""Start, play and close in a Wayland session: weston with Xwayland, nested
in a window of the test's X server, so that keys pressed on that server
reach weston's seat as real input. The game starts as a desktop starts
it, with WAYLAND_DISPLAY and DISPLAY (Xwayland's) both set and no
GDK_BACKEND, and so runs through Xwayland. The report comes up painted
on weston's output and goes on Return, the board is drawn, Left moves the
piece a column, and a close request shows the untitled notice; once it
is answered the program ends with status 0.

The program's windows are looked for on Xwayland's display (a second X
connection, the only one of this test's on it); the screen and the input
are weston's window on the test's own X server, whose pixels are
weston's output, where Xwayland's coordinates are the output's."""

import os
import re
import shutil

import pytest

from kit import expected, processes
from kit.blokka import Blokka, board_drawn, cell_width, view_census
from kit.desktop import Desktop, Rect
from kit.picture import census
from kit.waits import expect, wait_until

pytestmark = pytest.mark.window_managers("openbox")
OUTPUT = (1366, 768)
SOCKET = "wayland-blokka"


@pytest.fixture
def weston(session, desktop, artifacts):
    for tool in ("weston", "Xwayland"):
        assert shutil.which(tool), f"{tool} is missing (tools/install-deps --test installs it)"
    log = artifacts.path("weston.log")
    compositor = processes.start(
        ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland", "--no-config",
         "--idle-time=0", f"--socket={SOCKET}", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}",
         f"--log={log}"], artifacts.path("weston.out"), env=session.env)
    xwayland = None
    try:
        def xwayland_display():
            assert processes.running(compositor), "weston ended"
            if not os.path.exists(log):
                return None
            with open(log, errors="replace") as f:
                found = re.search(r"xserver listening on display (:\d+)", f.read())
            return found and found.group(1)
        name = expect(xwayland_display, 30, "weston names no Xwayland display within 30 s")
        window = expect(lambda: desktop.window_by_class("Weston Compositor"), 10,
                        "no weston window on the test's X server")
        window.activate()
        xwayland = Desktop(name)
        yield name, window, xwayland
    finally:
        if xwayland:
            xwayland.close()
        processes.stop(compositor)


def test_start_play_and_close_through_xwayland(weston, desktop, session, artifacts, blokka_binary):
    name, output, xwayland = weston
    env = dict(session.env, DISPLAY=name, WAYLAND_DISPLAY=SOCKET)

    def on_output(rect):
        where = output.client
        return Rect(where.x + rect.x, where.y + rect.y, rect.width, rect.height)
    blokka = Blokka(xwayland, blokka_binary, artifacts, env=env, screen=(desktop, on_output))
    try:
        blokka.start()
        screen = Rect(0, 0, *OUTPUT)
        report = blokka.wait_for_window(expected.REPORT_TITLE, 30)

        def report_shown():
            if not report.client.within(screen):
                return False
            light = census(blokka.shot(report, "report"))["light"].count
            return light * 2 > report.client.width * report.client.height
        expect(report_shown, 10,
               lambda: f"the report ({report.client}) is not painted within weston's output")

        def answered_on_return():
            desktop.key("Return")
            return wait_until(lambda: blokka.gone(report), 3)
        expect(answered_on_return, 10, "the report does not go away on Return")

        main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 15)
        expect(lambda: blokka.layout_done(main), 10, "the view never takes 9/10 of the client width")
        kinds = blokka.expect_board_on_screen(10, judge=board_drawn)
        cell = cell_width(kinds)
        start = kinds["solid"]

        desktop.key("Left")

        def moved_left():
            piece = view_census(blokka.shot(main, "piece"))["solid"]
            return (piece.box and abs(piece.left - (start.left - cell)) <= 3
                    and abs(piece.right - (start.right - cell)) <= 3)
        expect(moved_left, 3, f"after Left the piece does not move a column from {start.box}")

        main.close_request()
        notice = blokka.wait_for_new_box(10)
        assert notice.title == "", f"the close notice has the title \"{notice.title}\""
        assert main in blokka.windows(), "the main window went before the notice was answered"

        def notice_answered():
            desktop.key("Return")
            return wait_until(lambda: blokka.gone(notice), 3)
        expect(notice_answered, 10, "the close notice does not go away on Return")
        blokka.ends_by_itself(10, "the notice was answered")
    finally:
        blokka.stop()

