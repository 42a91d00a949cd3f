#include "Image.h"

#include "Roles.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    UseProgramRoles();
}

namespace {
int ToDevice(int logical, qreal ratio) {
    return qRound(logical * ratio);
}
} // namespace

int TImage::DeviceWidth() const {
    return ToDevice(width(), devicePixelRatioF());
}

int TImage::DeviceHeight() const {
    return ToDevice(height(), devicePixelRatioF());
}

TCanvas& TImage::Canvas() {
    if (!Retained.Exists())
        BitmapRatio = devicePixelRatioF();
    return Retained.Canvas(DeviceWidth(), DeviceHeight());
}

TCanvas& TImage::SizedCanvas() {
    BitmapRatio = devicePixelRatioF();
    return Retained.SizedCanvas(DeviceWidth(), DeviceHeight());
}

void TImage::AlignTop() {
    if (AlignedTop || !parentWidget())
        return;
    AlignedTop = true;
    parentWidget()->installEventFilter(this);
    setGeometry(0, 0, parentWidget()->width(), height());
}

bool TImage::eventFilter(QObject* watched, QEvent* event) {
    if (AlignedTop && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), height());
    return QWidget::eventFilter(watched, event);
}

bool TImage::event(QEvent* event) {
    // Qt tells every widget of a window that went to another screen; the ratio may be the same.
    if (event->type() == QEvent::ScreenChangeInternal && Retained.Exists() &&
        !qFuzzyCompare(devicePixelRatioF(), BitmapRatio)) {
        Retained.Discard();
        emit DevicePixelRatioChanged();
        update();
    }
    return QWidget::event(event);
}

void TImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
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
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (ratio == 1.0) {
        painter.drawImage(0, 0, view);
        return;
    }
    // In device pixels: the control's corner may fall between two of them (at 1.5, a control 21
    // pixels down starts at 31.5), so the bitmap goes to the nearest one instead of being
    // resampled across both.
    const QPointF corner = painter.deviceTransform().map(QPointF(0, 0));
    painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    painter.drawImage(
        QPointF(std::round(corner.x()) - corner.x(), std::round(corner.y()) - corner.y()), view);
}
