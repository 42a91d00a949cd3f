#!/usr/bin/python3
"""Drives the running program through the accessibility bus, where no pointer or keyboard can.

    atspi.py wait ROLE NAME      waits until the program shows a window of that role and name
    atspi.py press ROLE NAME     performs the default action of a control in a window on
                                 screen (a button's click, a menu item's command); returns when
                                 the program has done it
    atspi.py showing ROLE NAME   exits 0 if such a window is on screen now, 1 if not
    atspi.py value ROLE NAME [NEW]
                                 prints a control's value (a spin button's number), after
                                 setting it to NEW if given
    atspi.py tree                prints what the program shows, for diagnostics

NAME is matched exactly; ROLE is the role's name as AT-SPI gives it ("dialog", "frame", "push
button", "menu item"). Waits end after E2E_TIMEOUT seconds (60 unless set) with exit status 2.
"""
import os
import sys
import time

import pyatspi

APP = "Quib"
TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "60"))


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in desktop if app is not None and app.name == APP]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(role, name):
    """The control in a window on screen (menu items count, also while their menu is closed)."""
    for app in applications():
        for window in app:
            if window is None or not showing(window):
                continue
            found = pyatspi.findDescendant(
                window, lambda n: n.getRoleName() == role and n.name == name)
            if found is not None:
                return found
    return None


def find_window(role, name):
    for app in applications():
        for window in app:
            if (window is not None and window.getRoleName() == role and window.name == name
                    and showing(window)):
                return window
    return None


def wait_for(look, what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            found = look()
        except Exception:  # a window closing while it is looked at; look again
            found = None
        if found is not None:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"atspi: no {what} within {TIMEOUT:.0f} s")
        time.sleep(0.05)


def print_tree(node, depth=0):
    try:
        state = "showing" if showing(node) else "hidden"
        print(f"{'  ' * depth}{node.getRoleName()} {node.name!r} ({state})")
        for child in node:
            if child is not None:
                print_tree(child, depth + 1)
    except Exception as error:  # the program went away while it was read
        print(f"{'  ' * depth}? {error}")


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "tree":
        for app in applications():
            print_tree(app)
        return 0
    if command == "value" and len(argv) in (4, 5):
        control = wait_for(lambda: find(argv[2], argv[3]), f"{argv[2]} {argv[3]!r}")
        value = control.queryValue()
        if len(argv) == 5:
            value.currentValue = float(argv[4])
        print(f"{value.currentValue:g}")
        return 0
    if len(argv) != 4:
        sys.exit(__doc__)
    role, name = argv[2], argv[3]
    if command == "wait":
        wait_for(lambda: find_window(role, name), f"{role} {name!r} on screen")
        return 0
    if command == "showing":
        return 0 if find_window(role, name) is not None else 1
    if command == "press":
        control = wait_for(lambda: find(role, name), f"{role} {name!r}")
        # A command that opens a modal dialog answers only once the dialog has closed.
        pyatspi.setTimeout(int(TIMEOUT * 1000), int(TIMEOUT * 1000))
        control.queryAction().doAction(0)
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
