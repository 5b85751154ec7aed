"""Fixtures of the outside tests: each test gets an X session of its own
(X server, session bus, window manager), one X connection to it, and the
program, and every one of them is taken down when the test ends, however
it ends. A failed test keeps its logs and last shots in its artifact
folder, which the failure report names."""

import os
import re
import signal

import pytest

from kit.artifacts import Artifacts
from kit.blokka import Blokka
from kit.desktop import Desktop
from kit.session import WINDOW_MANAGERS, XSession

HERE = os.path.dirname(os.path.abspath(__file__))


def pytest_addoption(parser):
    parser.addoption("--blokka", default=os.path.join(HERE, "..", "..", "build", "blokka"),
                     help="the program to test (default: build/blokka)")
    parser.addoption("--artifacts", default=os.path.join(HERE, "..", "..", "build", "outside"),
                     help="where each test keeps its logs and shots")
    parser.addoption("--soak-seconds", type=float, default=60, help="how long the soak plays")
    parser.addoption("--soak-seed", type=int, default=None, help="the soak's random seed")
    parser.addoption("--test-timeout", type=float, default=170,
                     help="seconds a test may run before it is failed and taken down")
    parser.addoption("--watch", action="store_true",
                     help="each test's X session in a window on your display (Xephyr), to watch")


def pytest_report_header():
    if "mutter" not in WINDOW_MANAGERS:
        return "window managers: openbox alone (the installed mutter has no X11 mode)"
    return None


def pytest_generate_tests(metafunc):
    """Every test that uses a window manager runs under each the kit knows,
    unless it names its own (the end-to-end tests run under all)."""
    if "wm" in metafunc.fixturenames:
        marker = metafunc.definition.get_closest_marker("window_managers")
        names = marker.args if marker else WINDOW_MANAGERS
        metafunc.parametrize("wm", names)


@pytest.fixture
def artifacts(request):
    name = re.sub(r"[^A-Za-z0-9_.-]+", "-", request.node.nodeid).strip("-")
    folder = Artifacts(os.path.join(os.path.abspath(request.config.getoption("--artifacts")), name))
    request.node.artifact_folder = folder
    return folder


@pytest.fixture
def session(request, wm, artifacts):
    screen = request.node.get_closest_marker("screen")
    x = XSession(artifacts.directory, wm=wm,
                 screen=tuple(screen.args) if screen else (1600, 1000),
                 glx=request.node.get_closest_marker("no_glx") is None,
                 visible=request.config.getoption("--watch"))
    x.start()
    yield x
    x.stop()


@pytest.fixture
def desktop(session):
    connection = Desktop(session.display_name)
    yield connection
    connection.close()


@pytest.fixture
def blokka_binary(request):
    path = os.path.abspath(request.config.getoption("--blokka"))
    assert os.access(path, os.X_OK), f"no program at {path}"
    return path


@pytest.fixture
def blokka(desktop, session, artifacts, blokka_binary):
    program = Blokka(desktop, blokka_binary, artifacts, env=session.env)
    yield program
    program.stop()


class TestTimeout(BaseException):
    """Raised in the test when its time is up; the fixtures then take
    everything down as after any failure."""


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    seconds = item.config.getoption("--test-timeout")

    def up(signum, frame):
        raise TestTimeout(f"the test ran for more than {seconds:.0f} s")

    previous = signal.signal(signal.SIGALRM, up)
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def _terminated(signum, frame):
    raise KeyboardInterrupt(f"signal {signum}")


def pytest_configure(config):
    # ctest's time-out and a user's kill end a test as Ctrl-C does, so
    # that its fixtures still take its processes down.
    signal.signal(signal.SIGTERM, _terminated)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    folder = getattr(item, "artifact_folder", None)
    if folder and report.failed and not getattr(item, "artifacts_kept", False):
        item.artifacts_kept = True
        kept = folder.keep_for_failure()
        report.sections.append(("artifacts", f"logs and the last shots are in {kept}"))
        report.longrepr = f"{report.longrepr}\n\n(logs and the last shots are in {kept})"
