#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void CopyToClipboard(const QImage& picture, const QString& text) {
    auto* entry = new QMimeData;
    entry->setImageData(picture);
    entry->setText(text);
    // The clipboard owns the entry from here on.
    QGuiApplication::clipboard()->setMimeData(entry);
}
