#include "Image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>

namespace {
// Screen readers announce an image control as a graphic with its accessible name.
QAccessibleInterface* ImageAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TImage") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}
} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(ImageAccessible);
        return true;
    }();
    (void)installed;
}

TCanvas& TImage::Canvas() {
    return Retained.Canvas(width(), height());
}

void TImage::SetIcon(const QPixmap& icon) {
    IconPixmap = icon;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (!IconPixmap.isNull()) {
        // Without SmoothPixmapTransform the painter enlarges by repeating pixels.
        QPainter painter(this);
        painter.drawPixmap(0, 0, IconPixmap);
        return;
    }
    const TBitmap* bitmap = Retained.Image();
    if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0)
        return;
    // Wraps the pixels in place: 0xFFRRGGBB is exactly what Format_RGB32 holds.
    const QImage view(reinterpret_cast<const uchar*>(bitmap->Data()), bitmap->Width(),
                      bitmap->Height(), bitmap->BytesPerLine(), QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, view);
}
