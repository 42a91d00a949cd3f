#pragma once
// An image control that owns a retained bitmap and shows it at its top-left corner, one bitmap
// pixel per device pixel: on a screen with 1.5 or 2 device pixels to the logical one the bitmap
// has that many more pixels, so lines drawn into it stay one device pixel wide.
// Painting only copies the bitmap; nothing is redrawn on paint, move or resize. Where the
// control is larger than its bitmap, what lies under it (its window's face) shows.
//
// It can hold an icon instead: shown at its own size at the top-left corner, each of its pixels
// a solid block of device pixels on a screen with more than one device pixel per logical one,
// never smoothed into colours the icon does not have.
#include "Bitmap.h"

#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    // The drawing surface; the first call creates the bitmap with the control's current size
    // in device pixels.
    TCanvas& Canvas();
    // The drawing surface of a picture drawn whole at each drawing: its bitmap takes the
    // control's present size in device pixels, white wherever that size is new.
    TCanvas& SizedCanvas();
    const TPicture& Picture() const { return Retained; }
    // The control's size in device pixels (its size times the device pixel ratio, rounded):
    // the W and H to draw with.
    int DeviceWidth() const;
    int DeviceHeight() const;

    // Keeps the control at the top of its parent across the parent's whole width, however the
    // parent is resized; the bitmap is left as it is.
    void AlignTop();

    void SetIcon(const QPixmap& icon);
    const QPixmap& Icon() const { return IconPixmap; }

signals:
    // The control went to a screen of another device pixel ratio. Its bitmap is gone; whoever
    // drew it draws it again, from the same state, and the new one gets the new ratio.
    void DevicePixelRatioChanged();
    // The control's size changed (its window maximised or restored); the bitmap is as it was.
    void Resized();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPicture Retained;
    // The device pixel ratio the bitmap was made for: another one means another screen.
    qreal BitmapRatio = 1.0;
    QPixmap IconPixmap;
    bool AlignedTop = false;
};
