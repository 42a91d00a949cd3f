#pragma once
// An image control that owns a retained bitmap and shows it 1:1 at its top-left corner.
// Painting only copies the bitmap; nothing is redrawn on paint, move or resize.
#include "Bitmap.h"

#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    // The drawing surface; the first call creates the bitmap with the control's current size.
    TCanvas& Canvas();
    const TPicture& Picture() const { return Retained; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture Retained;
};
