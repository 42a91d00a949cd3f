#pragma once
// What the desktop puts around a top-level window: the frame a window manager will draw, asked
// for before the window is first shown, so that the window can be placed frame included.
#include <QMargins>

#include <optional>

class QWindow;

// The frame (left, top, right, bottom) that the running window manager will give the window,
// as it answers before the window is mapped. Nothing where no window manager is running, where
// it cannot answer in advance or does not answer within two seconds, and on platforms other than
// X11, where the compositor places windows itself or the toolkit already knows the frame.
std::optional<QMargins> AskWindowManagerForFrame(const QWindow* window);
