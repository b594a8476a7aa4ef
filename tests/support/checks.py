"""The comparison scripts' record of checks: each printed as it is made, the failures kept for the exit status."""

import sys

failures = []


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name, flush=True)
    if not condition:
        failures.append(name)
        if detail:
            print("     " + detail.replace("\n", "\n     "), flush=True)


def finish(all_passed):
    """Says how the checks went and ends the script with 1 if any failed."""
    print(f"{len(failures)} failed" if failures else all_passed)
    sys.exit(1 if failures else 0)
