#include "Image.h"

#include <QImage>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

TCanvas& TImage::Canvas() {
    return Retained.Canvas(width(), height());
}

void TImage::paintEvent(QPaintEvent*) {
    const TBitmap* bitmap = Retained.Image();
    if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0)
        return;
    // Wraps the pixels in place: 0xFFRRGGBB is exactly what Format_RGB32 holds.
    const QImage view(reinterpret_cast<const uchar*>(bitmap->Data()), bitmap->Width(),
                      bitmap->Height(), bitmap->BytesPerLine(), QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, view);
}
