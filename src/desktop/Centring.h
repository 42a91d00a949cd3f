#pragma once
// Where the program has put a window it centred, and the frames window managers have drawn so
// far: what the first placement and every later correction of it share.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <map>
#include <optional>
#include <utility>

class QWidget;

// The frame the window manager has put on the program's windows so far, by kind of window (its
// type and whether it can be resized): one window manager frames windows of a kind alike.
using FrameKind = std::pair<int, bool>;
std::map<FrameKind, QMargins>& LearnedFrames();
FrameKind KindOf(const QWidget* window);

// How the program last centred a window: over what, on which frame, and where that put the
// client area. Every watch that centres the window again goes through it, so that none of them
// puts the window back where another has just taken it away from.
class Centring : public QObject {
public:
    static Centring& Of(QWidget* window);

    void Centre(const QRect& over, const QMargins& frame);
    // Where the window was last centred, on the frame the window manager has now told, or else
    // on the last one.
    void CentreAgain(std::optional<QMargins> frame = std::nullopt);
    // Once hidden, where the window comes next is decided afresh.
    void Forget() { Frame.reset(); }
    bool Centred() const { return Frame.has_value(); }
    // Elsewhere than the program put it: moved by the user, or, for a moment after the window
    // manager has put its frame round it, seen by Qt inside that frame rather than on the screen.
    bool Elsewhere() const;

private:
    explicit Centring(QWidget* window);

    QWidget* Window;
    QRect Over;
    std::optional<QMargins> Frame;
    QPoint At;
};
