#pragma once
// What screen readers take the program's own controls for: an image control is a graphic, a
// panel a named panel, the announcer a notification, an edit box bound to a spinner a spin
// button, and a window marked so an alert.
class QObject;
class QWidget;

// Makes Qt ask the program for those controls' accessible objects; once per process, on the
// first control that needs it.
void UseProgramRoles();

// Qt may have made the object's accessible object while the widget was still being built, as a
// plain widget; the next query makes the right one.
void MakeAccessibleAnew(QObject* object);

// The window reads as an alert, as a stock message box does: screen readers speak its text when
// it appears.
void ExposeAsAlert(QWidget* window);
