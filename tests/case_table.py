"""The runner of the Python tests' case tables: each case runs in a temporary folder of its own
and prints "ok: NAME" or "FAIL: NAME: what was found"; the exit status is 1 when any case failed.
"""

import tempfile


class Failed(Exception):
    """A case's check did not hold; the message says what was found."""


def run_cases(cases, prefix):
    """Runs (name, function of the case's work folder) pairs; returns the exit status."""
    failed = 0
    for name, case in cases:
        with tempfile.TemporaryDirectory(prefix=prefix) as work:
            try:
                case(work)
                print(f"ok: {name}")
            except Failed as failure:
                failed += 1
                print(f"FAIL: {name}: {failure}")
    return 1 if failed else 0
