#pragma once
// An image control that owns a retained bitmap and shows it 1:1 at its top-left corner.
// Painting only copies the bitmap; nothing is redrawn on paint, move or resize.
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
    // The drawing surface; the first call creates the bitmap with the control's current size.
    TCanvas& Canvas();
    const TPicture& Picture() const { return Retained; }

    void SetIcon(const QPixmap& icon);
    const QPixmap& Icon() const { return IconPixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture Retained;
    QPixmap IconPixmap;
};
