#pragma once
// Work that can wait until a window has been drawn for the first time.
#include <functional>

class QWindow;

// Runs the work once, right after the window's first expose has been handled (Qt draws a window
// while handling its expose), or after a second if no expose comes. Errors go to the guard.
void AfterFirstPaintOf(QWindow* window, std::function<void()> work);
