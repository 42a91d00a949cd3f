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
// a given outer size over a rectangle, each coordinate raised to 0 if negative; and placing a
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
// A dialog frame: caption, system menu and close box; no minimise, maximise or help box.
void SetDialogFrame(QWidget* window);
// The same frame on a window that stays independent of the main window: either can be in front.
void SetModelessDialogFrame(QWidget* window);
// The main window's frame: caption, system menu, minimise, maximise and close boxes, and a
// border that cannot be dragged. The window can be maximised and restored; any other change of
// its size (a drag where the desktop allows one all the same) is undone once the desktop has
// settled it: the window goes back to its minimum size, the size it is made for.
void SetMainWindowFrame(QWidget* window);
// Makes Alt+F4 close the window also where no window manager turns it into a close request.
void CloseOnAltF4(QWidget* window);
