#pragma once
// The interface fonts with fallbacks, for systems without the Japanese Windows faces, their text
// height, and the check that some font can draw the interface.
#include <QFont>
#include <QString>

// "ＭＳ ゴシック", monospaced Japanese, 12 pixels high.
QFont MsGothicFont();
// "ＭＳ Ｐゴシック", proportional Japanese, 12 pixels high.
QFont MsPGothicFont();

// The font's text height in logical pixels: its ascender and descender as its designers set
// them for lines of text (the font's horizontal header), rounded. IPA Gothic at 12 pixels has
// 12; Noto Sans CJK, whose lines are taller than its em, 17.
int TextHeight(const QFont& font);

// Empty when an installed font draws every character of the interface; otherwise the one line
// that tells the user which font to install.
QString MissingJapaneseFontAdvice();
