"""Reads Quib's windows over AT-SPI as a screen reader does, checks what it reads and prints it.

Usage: screen_reader.py main
       screen_reader.py status-words
       screen_reader.py date-dialog CAPTION YEAR MONTH DAY DAY_MAX YEAR_MAX FOCUSED
       screen_reader.py about
       screen_reader.py value-change CAPTION NAME VALUE WINDOW KEY...

status-words prints each cycle's name and status word as the main window shows them, left to
right. The others wait (up to E2E_TIMEOUT seconds) for the window to be on the accessibility bus,
walk its accessible tree, print one line per object (role, name, and what else a reader
announces) and exit 1 with the reasons when something is missing or wrong. value-change listens
for value changes as a reader does, types the keys into the X window and waits until the object
of that name tells the value.
Runs under /usr/bin/python3, the interpreter python3-pyatspi is installed for.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi import TIMEOUT, applications

# Objects a reader announces on their own: each needs a name. Containers (the window's client
# area, the menu bar, a popup menu) and separators are passed through without one.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_LABEL,
    pyatspi.ROLE_IMAGE,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_PANEL,
    pyatspi.ROLE_FRAME,
    pyatspi.ROLE_DIALOG,
}


def targets(obj, relation_type):
    """Names of the objects that obj has the relation to."""
    names = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == relation_type:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def spin_value(obj):
    """(current, minimum, maximum) of an object with a value, or None."""
    try:
        value = obj.queryValue()
    except NotImplementedError:
        return None
    return (value.currentValue, value.minimumValue, value.maximumValue)


def text_of(obj):
    try:
        return obj.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def describe(obj):
    """One line: what a reader has to go on for this object."""
    parts = [obj.getRoleName(), repr(obj.name)]
    if obj.description:
        parts.append("description=%r" % obj.description)
    for relation, word in ((pyatspi.RELATION_LABELLED_BY, "labelled-by"),
                           (pyatspi.RELATION_LABEL_FOR, "label-for")):
        names = targets(obj, relation)
        if names:
            parts.append("%s=%s" % (word, ",".join(names)))
    value = spin_value(obj)
    if value is not None:
        parts.append("value=%g min=%g max=%g" % value)
        parts.append("text=%r" % text_of(obj))
    states = obj.getState()
    if states.contains(pyatspi.STATE_FOCUSED):
        parts.append("focused")
    if obj.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU_ITEM) and \
            not states.contains(pyatspi.STATE_ENABLED):
        parts.append("disabled")
    return " ".join(parts)


def walk(obj, depth=0, lines=None, objects=None):
    """Every object under obj, depth first, with its printed line."""
    if lines is None:
        lines, objects = [], []
    lines.append("  " * depth + describe(obj))
    objects.append(obj)
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, lines, objects)
    return lines, objects


def showing(window):
    return window.getState().contains(pyatspi.STATE_SHOWING)


def has_focus(window):
    """The window is the active one and one of its objects has the keyboard focus, as a reader
    finds a window it has just been told of. The program hears that it was activated a moment
    after its window is mapped."""
    if not window.getState().contains(pyatspi.STATE_ACTIVE):
        return False
    return pyatspi.findDescendant(
        window, lambda o: o.getState().contains(pyatspi.STATE_FOCUSED)) is not None


def find_window(role, name_test, ready=showing):
    """Waits for a top-level object of the Quib application with that role and name that is
    ready to be read: on screen, and whatever else the caller's test asks."""
    deadline = time.monotonic() + TIMEOUT
    seen = []
    while time.monotonic() < deadline:
        seen = []
        try:
            for app in applications():
                for i in range(app.childCount):
                    window = app.getChildAtIndex(i)
                    if window is None:
                        continue
                    ok = window.getRole() == role and name_test(window.name)
                    if ok and ready(window):
                        return window
                    seen.append("%s %r%s" % (window.getRoleName(), window.name,
                                             " (not %s)" % ready.__name__ if ok else ""))
        except Exception as error:  # the application may still be joining the bus
            seen.append("error: %s" % error)
        time.sleep(0.1)
    sys.exit("FAIL: no such window on the accessibility bus within %g s; seen: %s"
             % (TIMEOUT, "; ".join(seen) or "no Quib application"))


def check_named(objects, problems):
    for obj in objects:
        if obj.getRole() in NAMED_ROLES and not obj.name:
            problems.append("a %s has no name" % obj.getRoleName())


def left_to_right(objects):
    return sorted(objects, key=lambda o: o.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)[0])


def check_main(window, problems):
    lines, objects = walk(window)
    check_named(objects, problems)
    labels = [o for o in objects if o.getRole() == pyatspi.ROLE_LABEL]
    words = left_to_right([o for o in labels if o.name in ("好調", "不調", "要注意")])
    # 1945-08-15 to 2000-05-15: the physical and emotional cycles are up, the intellectual down.
    expected = [("身体", "好調"), ("感情", "好調"), ("知性", "不調")]
    got = [(",".join(targets(o, pyatspi.RELATION_LABELLED_BY)), o.name) for o in words]
    if got != expected:
        problems.append("status words and the labels they are labelled by: %s, expected %s"
                        % (got, expected))
    for cycle, word in expected:
        names = [o for o in labels if o.name == cycle]
        if len(names) != 1 or targets(names[0], pyatspi.RELATION_LABEL_FOR) != [word]:
            problems.append("the label %s is not the label for a status word" % cycle)
    return lines


def status_words(window):
    """'身体 好調 感情 好調 知性 不調': each status word after the name it is labelled by."""
    _, objects = walk(window)
    words = left_to_right([o for o in objects if o.getRole() == pyatspi.ROLE_LABEL
                           and targets(o, pyatspi.RELATION_LABELLED_BY)])
    return " ".join("%s %s" % (",".join(targets(o, pyatspi.RELATION_LABELLED_BY)), o.name)
                    for o in words)


def check_date_dialog(window, args, problems):
    year, month, day, day_max, year_max = (float(a) for a in args[:5])
    focused_name = args[5]
    lines, objects = walk(window)
    check_named(objects, problems)
    spins = {o.name: o for o in objects if o.getRole() == pyatspi.ROLE_SPIN_BUTTON}
    expected = {"年": (year, 1899, year_max), "月": (month, 1, 12), "日": (day, 1, day_max)}
    for name, want in expected.items():
        box = spins.get(name)
        if box is None:
            problems.append("no spin button named %s" % name)
            continue
        got = spin_value(box)
        if got != want:
            problems.append("spin button %s: value, minimum, maximum %s, expected %s"
                            % (name, got, want))
        if text_of(box) != "%d" % want[0]:
            problems.append("spin button %s reads the text %r" % (name, text_of(box)))
        if not box.getState().contains(pyatspi.STATE_EDITABLE):
            problems.append("spin button %s is not editable" % name)
    if sorted(spins) != sorted(expected):
        problems.append("spin buttons %s, expected %s" % (sorted(spins), sorted(expected)))
    if any(o.getRole() == pyatspi.ROLE_TEXT for o in objects):
        problems.append("a plain text field is left")
    focused = [o.name for o in objects if o.getState().contains(pyatspi.STATE_FOCUSED)]
    if focused != [focused_name]:
        problems.append("focused: %s, expected %s" % (focused, focused_name))
    return lines


def check_about(window, problems):
    lines, objects = walk(window)
    check_named(objects, problems)
    panels = [o for o in objects if o.getRole() == pyatspi.ROLE_PANEL]
    if [p.name for p in panels] != ["製品情報"]:
        problems.append("panels %s, expected one named 製品情報" % [p.name for p in panels])
    elif sorted(c.name for c in panels[0]) != sorted(
            ["Quib のアイコン", "Product Name:Quib", "Version:2.00a"]):
        problems.append("the panel holds %s" % [c.name for c in panels[0]])
    frames = [o for o in objects[1:] if o.getRole() == pyatspi.ROLE_FRAME]
    if frames:
        problems.append("a frame inside the box: %s" % [f.name for f in frames])
    return lines


def value_change(caption, name, value, window_id, keys):
    """Types the keys and waits for the named object to tell the new value."""
    told = []

    def on_value(event):
        try:
            if event.source.name == name:
                told.append(event.source.queryValue().currentValue)
        except Exception:  # an object gone by the time the event is read
            pass

    pyatspi.Registry.registerEventListener(on_value, "object:property-change:accessible-value")
    # A round trip to the program after registering: it has heard of the listener by then.
    find_window(pyatspi.ROLE_DIALOG, lambda n: n == caption)
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + keys, check=True)
    deadline = time.monotonic() + TIMEOUT

    def tick():
        if value in told or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(50, tick)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_value, "object:property-change:accessible-value")
    lines = ["%s told the value %s after %s" % (name, ", then ".join("%g" % v for v in told),
                                                " ".join(keys))]
    if value not in told:
        return lines, ["%s did not tell the value %g within %g s" % (name, value, TIMEOUT)]
    return lines, []


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    problems = []
    if command == "main":
        window = find_window(pyatspi.ROLE_FRAME, lambda n: n.startswith("Quib - "))
        lines = check_main(window, problems)
    elif command == "status-words":
        window = find_window(pyatspi.ROLE_FRAME, lambda n: n.startswith("Quib - "))
        lines = [status_words(window)]
    elif command == "date-dialog" and len(argv) == 9:
        # The focus is part of what is checked: read once the dialog has it.
        window = find_window(pyatspi.ROLE_DIALOG, lambda n: n == argv[2], has_focus)
        lines = check_date_dialog(window, argv[3:], problems)
    elif command == "value-change" and len(argv) >= 7:
        lines, problems = value_change(argv[2], argv[3], float(argv[4]), argv[5], argv[6:])
    elif command == "about":
        window = find_window(pyatspi.ROLE_DIALOG, lambda n: n == "バージョン情報")
        lines = check_about(window, problems)
    else:
        sys.exit(__doc__)
    print("\n".join(lines))
    if problems:
        print("FAIL: " + "\nFAIL: ".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
