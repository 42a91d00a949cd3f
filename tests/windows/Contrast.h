#pragma once
// Contrast between two colours as the accessibility guidelines measure it: 1 for the same
// colour, 21 for black on white.
#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

inline double Luminance(QColor c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark, grey or high-contrast theme as such themes have it: faces of the given colour, boxes
// of the same colour, and text in the opposite of black and white.
inline QPalette ThemeOnFace(const QColor& face) {
    const QColor text = face.lightness() < 128 ? Qt::white : Qt::black;
    QPalette theme(face);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        theme.setColor(role, text);
    theme.setColor(QPalette::Base, face);
    return theme;
}
