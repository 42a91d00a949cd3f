#pragma once
// The kinds of window the program shows, by the frame and the keys the desktop gives them.
class QWidget;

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
