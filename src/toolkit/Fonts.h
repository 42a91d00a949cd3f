#pragma once
// The interface fonts with fallbacks, for systems without the Japanese Windows faces; what the
// font's height does to a window's layout; and the check that some font can draw the interface.
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

// "ＭＳ ゴシック", monospaced Japanese, 12 pixels high.
QFont MsGothicFont();
// "ＭＳ Ｐゴシック", proportional Japanese, 12 pixels high.
QFont MsPGothicFont();

// The height the windows are designed for: the text height of the Windows faces at 12 pixels.
inline constexpr int kDesignTextHeight = 12;

// The font's text height in logical pixels: its ascender and descender as its designers set
// them for lines of text (the font's horizontal header), rounded. IPA Gothic at 12 pixels has
// 12; Noto Sans CJK, whose lines are taller than its em, 17.
int TextHeight(const QFont& font);

// A designed position or size for a window whose font has the given text height: scaled by it
// over the design height and rounded, so that the layout keeps its proportions. A rectangle's
// edges are scaled, so controls that touch as designed still touch.
int ScaledToFont(int designed, int textHeight);
QRect ScaledToFont(const QRect& designed, int textHeight);
// Moves and sizes every control inside the container (at any depth) by ScaledToFont. Does
// nothing when the text height is the design height.
void ScaleControlsToFont(QWidget* container, int textHeight);

// Empty when an installed font draws every character of the interface; otherwise the one line
// that tells the user which font to install.
QString MissingJapaneseFontAdvice();
