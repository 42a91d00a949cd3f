/*
 * Scales a window's controls from design size to the height of its actual font, which must
 * therefore be set on the container before ScaleToFont measures it. The container itself is not
 * resized; its scaled size is returned for the caller.
 */
#include "DesignScale.h"

#include "Fonts.h"

#include <QWidget>

QRect ScaledToFont(const QRect& designed, int textHeight) {
    const TRect scaled = ScaledToFont(
        TRect{designed.x(), designed.y(), designed.width(), designed.height()}, textHeight);
    return {scaled.Left, scaled.Top, scaled.Width, scaled.Height};
}

void ScaleControlsToFont(QWidget* container, int textHeight) {
    if (textHeight == kDesignTextHeight)
        return;
    for (QWidget* control : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Starts from the current geometry, so a second pass would scale again.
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
