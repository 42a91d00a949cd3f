#pragma once
// The system clipboard.
#include <QImage>
#include <QString>

// Puts one entry on the clipboard that holds both a picture and a text: a program that takes
// pictures pastes the picture, a text editor the text.
void CopyToClipboard(const QImage& picture, const QString& text);
