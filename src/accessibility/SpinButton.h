#pragma once
// What screen readers see of an edit box bound to an up-down spinner: a spin button whose value,
// minimum and maximum are the spinner's, with the box's own text, caret and selection. An
// unbound box stays a plain edit box.
class QLineEdit;
class TUpDown;

// Records that the box is now bound to the spinner (or to none), brings the box's accessible
// object in line with that, and keeps screen readers told of each change of its value.
void FollowUpDownBinding(QLineEdit* box, TUpDown* updown);

class QAccessibleInterface;
class QObject;

// The spin button of a box bound to a spinner; null for any other object. The roles' factory
// asks it for every edit box.
QAccessibleInterface* SpinButtonFor(QObject* object);
