"""A renderer slower than the 10 ms render period (Mesa's softpipe on one
processor shared with a busy loop, standing for a slow or busy machine or
a large window on software OpenGL): the window is still laid out when
shown, and the program still ends once "close!" is answered."""

import time

import pytest

from kit import expected, processes
from kit.blokka import Blokka
from kit.waits import wait_until

pytestmark = pytest.mark.window_managers("openbox")


@pytest.fixture
def busy_processor(artifacts):
    loop = processes.start(["taskset", "-c", "0", "sh", "-c", "while :; do :; done"],
                           artifacts.path("busy.log"))
    yield
    processes.stop(loop)


def test_laid_out_and_closed_on_a_slow_renderer(desktop, session, artifacts, blokka_binary,
                                                busy_processor):
    blokka = Blokka(desktop, blokka_binary, artifacts, env=dict(session.env, GALLIUM_DRIVER="softpipe"),
                    command_prefix=["taskset", "-c", "0"])
    try:
        blokka.start()
        blokka.press_ok(blokka.wait_for_window(expected.REPORT_TITLE, 60))
        main = blokka.main = blokka.wait_for_window(expected.MAIN_TITLE, 30)
        problems = []
        if not wait_until(lambda: blokka.layout_done(main), 20):
            problems.append(f"20 s after showing, the view is {blokka.view(main)} in a client "
                            f"area of {main.client}: never laid out")
        # The close request is made again until "close!" has been answered.
        answered = False
        deadline = time.monotonic() + 30
        while blokka.running and time.monotonic() < deadline:
            if not answered and not blokka.boxes():
                main.close_request()
                time.sleep(0.5)
            for box in blokka.boxes():
                blokka.press_ok(box)
                answered = True
            time.sleep(0.2)
        if blokka.running:
            problems.append(f"\"close!\" answered: {answered}, and 30 s later the program still "
                            f"runs: {blokka.describe()}")
        else:
            try:
                blokka.expect_status_0()
            except AssertionError as error:
                problems.append(str(error))
        assert not problems, "; ".join(problems)
    finally:
        blokka.stop()
