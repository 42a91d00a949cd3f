#include "VisibleEditFrame.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

#include <cstdlib>

namespace {

// Two greys this far apart in lightness read as different; closer, a line of one on the other
// is lost. The light stock themes keep their frames well apart from the face and are left alone.
constexpr int kVisibleLightness = 40;

bool StandsOut(const QColor& a, const QColor& b) {
    return std::abs(a.lightness() - b.lightness()) >= kVisibleLightness;
}

class VisibleFrameStyle : public QProxyStyle {
public:
    // A fresh instance of the application's style underneath, so that the box is laid out and
    // drawn as every other box is.
    VisibleFrameStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_FrameLineEdit || !option || !painter)
            return;
        const QPalette& palette = option->palette;
        const QColor face = palette.color(QPalette::Window);
        // The stock styles shade the frame from the face: darker by two fifths.
        if (StandsOut(palette.color(QPalette::Base), face) || StandsOut(face.darker(140), face))
            return;
        // Halfway from the face to its text: clear on black and on grey faces, softer than text.
        const QColor text = palette.color(QPalette::WindowText);
        const QColor line((face.red() + text.red()) / 2, (face.green() + text.green()) / 2,
                          (face.blue() + text.blue()) / 2);
        painter->save();
        painter->setPen(line);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

QStyle* SharedStyle() {
    static QStyle* style = [] {
        auto* made = new VisibleFrameStyle;
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return style;
}

} // namespace

void KeepFrameVisible(QLineEdit* box) {
    box->setStyle(SharedStyle());
}
