#pragma once
// Numbers as the user types them into an edit box, an input method's full-width digits included.
#include <QString>

class QLineEdit;

// The text with full-width digits, plus and minus signs (and the minus sign U+2212) and the
// ideographic space in their ASCII forms: what an input method in full-width mode types for a
// number. Every other character is kept as it is.
QString NarrowDigits(const QString& text);
// The box's text as an integer by the strict conversion, full-width digits counting as digits.
// Text that is no integer raises the conversion error naming the text as the box shows it.
int BoxInteger(const QLineEdit* box);
