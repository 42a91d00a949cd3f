#pragma once
// Where the program's windows appear and what frame they get. The main window is passed in
// wherever a window's place or owner depends on it.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Window placement: the rectangle of the screen the user is on, the one that holds the main
// window's centre (the primary screen while the main window is not shown, or where no screen
// holds its centre); the top-left corner that centres a window of
// a given outer size over a rectangle, each coordinate raised to the left or top of the work area
// of the monitor that holds the rectangle's centre if it would lie beyond; and placing a
// window that is about to be shown there, its frame included. The frame is the one the window
// manager announces, where it does so before the window is shown; else a guess (the frame of an
// earlier window of the same kind, or the main window's), and the window is centred again once
// the window manager has told its real frame, if that differs.
QRect ScreenRect(const QWidget* mainWindow = nullptr);
// A window's outer rectangle, its frame included, as the window system has it now.
QRect FrameRect(const QWidget* window);
QPoint CentredPosition(const QSize& outer, const QRect& over);
void MoveCentred(QWidget* window, const QRect& over, const QWidget* mainWindow);
// Makes a modal window belong to the main window while that is shown, so that the desktop keeps
// it above the main window and places it there; before the main window is shown it belongs to
// the program as a whole.
void OwnByMainWindow(QWidget* window, const QWidget* mainWindow);
// Centres the window over the rectangle the first time it is placed, and returns true then; later
// it opens where it was last left, and this returns false.
bool CentreFirstTime(QWidget* window, const QRect& over, const QWidget* mainWindow);
