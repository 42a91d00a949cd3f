#pragma once
// Edit boxes keep a visible frame in every theme: a system edit box draws its border in a colour
// of the theme that stands out from the window, where the style in use would draw it in a shade
// of the window's own colour that vanishes on a dark or black face.
#include <QString>

class QLineEdit;

void KeepFrameVisible(QLineEdit* box);

// The text with full-width digits, plus and minus signs (and the minus sign U+2212) and the
// ideographic space in their ASCII forms: what an input method in full-width mode types for a
// number. Every other character is kept as it is.
QString NarrowDigits(const QString& text);
// The box's text as an integer by the strict conversion, full-width digits counting as digits.
// Text that is no integer raises the conversion error naming the text as the box shows it.
int BoxInteger(const QLineEdit* box);
