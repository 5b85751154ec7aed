"""Waiting with a time limit: every wait polls; none sleeps in the hope
that something has happened meanwhile."""

import time


def wait_until(condition, seconds, interval=0.1):
    """CONDITION's first true value within SECONDS, else its last (false)
    one. CONDITION is always asked at least once, and once more at the end."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def holds_for(condition, seconds, interval=0.1):
    """Whether CONDITION holds every time it is asked for SECONDS."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(interval)
    return True


def expect(condition, seconds, message, interval=0.1):
    """CONDITION's first true value within SECONDS, or an AssertionError
    with MESSAGE (a callable is asked then, to say what was seen)."""
    value = wait_until(condition, seconds, interval)
    if not value:
        raise AssertionError(message() if callable(message) else message)
    return value
