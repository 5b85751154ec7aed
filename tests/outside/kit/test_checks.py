"""The kit's own checks of the program's end, against stand-ins for it
that end as the program may: every outside test trusts them to fail on a
crash at exit, and without a test of their own a check that accepts any
status would pass every one."""

import signal
import sys

import pytest

from .blokka import Blokka


def stand_in(artifacts, code):
    """A program that runs CODE (Python) in place of the game's."""
    return Blokka(None, sys.executable, artifacts, env=None, arguments=["-c", code]).start()


ENDINGS = {
    "status_0": "print('bye')",
    "status_1": "import sys; print('bye'); sys.exit(1)",
    # What a process prints before a signal ends it is lost unless flushed:
    # the program's output goes to a file, which Python buffers.
    "sigsegv": "import os, signal; print('bye', flush=True); os.kill(os.getpid(), signal.SIGSEGV)",
    "sigabrt": "import os; print('free(): double free detected', flush=True); os.abort()",
    "tracer_crash": ("import sys; print('Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0');"
                     " sys.exit(1)"),
}


def test_status_0_is_the_one_accepted(artifacts):
    program = stand_in(artifacts, ENDINGS["status_0"])
    program.expect_status_0()
    assert program.status == 0


FAILED_ENDS = {
    "status_1": "the program ended with status 1, not with status 0",
    "sigsegv": "the program was killed by SIGSEGV, not with status 0",
    "sigabrt": "the program was killed by SIGABRT, not with status 0",
    "tracer_crash": "LeakSanitizer crashed in its check at exit",
}


@pytest.mark.parametrize("kind", FAILED_ENDS)
def test_any_other_end_fails_and_says_how(artifacts, kind):
    said = FAILED_ENDS[kind]
    program = stand_in(artifacts, ENDINGS[kind])
    with pytest.raises(AssertionError) as failure:
        program.expect_status_0()
    assert said in str(failure.value)
    assert program.status != 0


def test_a_crash_shows_the_end_of_the_programs_output(artifacts):
    program = stand_in(artifacts, ENDINGS["sigabrt"])
    with pytest.raises(AssertionError, match="double free detected"):
        program.expect_status_0()


def test_a_program_that_does_not_end_fails(artifacts):
    program = stand_in(artifacts, "import time; time.sleep(60)")
    try:
        with pytest.raises(AssertionError, match="still running 1 s later"):
            program.expect_status_0(seconds=1)
    finally:
        program.stop()


EARLY_ENDS = {
    "status_0": "the program ended by itself with status 0 while it should still run",
    "status_1": "the program ended with status 1 while it should still run",
    "sigsegv": "the program was killed by SIGSEGV while it should still run",
}


@pytest.mark.parametrize("kind", EARLY_ENDS)
def test_alive_fails_once_the_program_has_ended_and_says_how(artifacts, kind):
    said = EARLY_ENDS[kind]
    program = stand_in(artifacts, ENDINGS[kind])
    program.process.wait(timeout=10)
    with pytest.raises(AssertionError) as failure:
        program.alive()
    assert said in str(failure.value)


def test_alive_holds_while_the_program_runs(artifacts):
    program = stand_in(artifacts, "import time; time.sleep(60)")
    try:
        assert program.alive()
    finally:
        program.stop()
    assert program.process.returncode in (-signal.SIGTERM, -signal.SIGKILL)
