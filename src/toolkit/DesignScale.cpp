#include "DesignScale.h"

#include "Fonts.h"

#include <QWidget>

int ScaledToFont(int designed, int textHeight) {
    // Rounded to the nearest pixel, halves away from zero.
    const long long product = static_cast<long long>(designed) * textHeight;
    const long long half = kDesignTextHeight / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                         : (product - half) / kDesignTextHeight);
}

QRect ScaledToFont(const QRect& designed, int textHeight) {
    // The edges are scaled, not the sizes, so that controls that touch keep touching.
    const int left = ScaledToFont(designed.x(), textHeight);
    const int top = ScaledToFont(designed.y(), textHeight);
    return {left, top, ScaledToFont(designed.x() + designed.width(), textHeight) - left,
            ScaledToFont(designed.y() + designed.height(), textHeight) - top};
}

void ScaleControlsToFont(QWidget* container, int textHeight) {
    if (textHeight == kDesignTextHeight)
        return;
    for (QWidget* control : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        control->setGeometry(ScaledToFont(control->geometry(), textHeight));
        ScaleControlsToFont(control, textHeight);
    }
}

FontScale ScaleToFont(QWidget* container, const QSize& designed) {
    const int textHeight = TextHeight(container->font());
    ScaleControlsToFont(container, textHeight);
    return {
        textHeight,
        {ScaledToFont(designed.width(), textHeight), ScaledToFont(designed.height(), textHeight)}};
}
