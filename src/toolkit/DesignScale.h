#pragma once
// The windows are designed for a font 12 pixels high; a font whose lines are taller or shorter
// moves and sizes everything in proportion.
#include "Layout.h"

#include <QRect>
#include <QSize>

class QWidget;

// A designed rectangle for a window whose font has the given text height (ScaledToFont of
// Layout.h), so that the layout keeps its proportions.
QRect ScaledToFont(const QRect& designed, int textHeight);
// Moves and sizes every control inside the container (at any depth) by ScaledToFont. Does
// nothing when the text height is the design height.
void ScaleControlsToFont(QWidget* container, int textHeight);

// Scales every control inside the container by the text height of the container's font, and
// gives that height with the container's designed size scaled alike.
struct FontScale {
    int TextHeight;
    QSize Size;
};
FontScale ScaleToFont(QWidget* container, const QSize& designed);
