"""Checks shared by the reliability scripts: failures gathered rather than raised, so
one run reports every case, and waits that always have a limit."""

import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def wait_until(condition, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return False


def wait_for(condition, what, limit):
    """Like wait_until, for a test that cannot go on without it: raises when it gives up."""
    if not wait_until(condition, limit):
        raise AssertionError("gave up waiting for " + what)
