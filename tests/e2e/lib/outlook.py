"""Reads what Quib shows over AT-SPI for the chart's tooltips and the day-step commands.

    outlook.py tip TEXT           waits until a tooltip window of the program shows TEXT
    outlook.py no-tip             waits until no tooltip window of the program is on screen
    outlook.py label TEXT         waits until a label on screen reads TEXT
    outlook.py enabled NAME 0|1   waits until the push button NAME is disabled (0) or enabled (1)

Waits end after E2E_TIMEOUT seconds with exit status 2 and what was seen instead.
Runs under /usr/bin/python3, the interpreter python3-pyatspi is installed for.
"""
import sys
import time

import pyatspi

from atspi import TIMEOUT, applications, showing


def tips():
    """The texts of the program's tooltip windows on screen."""
    texts = []
    for app in applications():
        for window in app:
            if window is not None and window.getRole() == pyatspi.ROLE_TOOL_TIP and showing(window):
                texts.append(window.name)
    return texts


def descendants(role):
    found = []
    for app in applications():
        for window in app:
            if window is None or not showing(window):
                continue
            found += pyatspi.findAllDescendants(window, lambda n: n.getRole() == role)
    return found


def wait(test, what, seen):
    deadline = time.monotonic() + TIMEOUT
    last = None
    while True:
        try:
            last = seen()
            if test(last):
                return 0
        except Exception as error:  # a window closing while it is read; read again
            last = "error: %s" % error
        if time.monotonic() > deadline:
            print("outlook: %s within %.0f s; seen %r" % (what, TIMEOUT, last), file=sys.stderr)
            return 2
        time.sleep(0.05)


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "tip" and len(argv) == 3:
        return wait(lambda seen: argv[2] in seen, "no tooltip %r" % argv[2], tips)
    if command == "no-tip" and len(argv) == 2:
        return wait(lambda seen: not seen, "a tooltip still shown", tips)
    if command == "label" and len(argv) == 3:
        return wait(lambda seen: argv[2] in seen, "no label %r" % argv[2],
                    lambda: [n.name for n in descendants(pyatspi.ROLE_LABEL)])
    if command == "enabled" and len(argv) == 4:
        want = argv[3] == "1"
        return wait(lambda seen: seen == [want], "%s not %s" % (argv[2], argv[3]),
                    lambda: [n.getState().contains(pyatspi.STATE_ENABLED)
                             for n in descendants(pyatspi.ROLE_PUSH_BUTTON)
                             if n.name == argv[2]])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
