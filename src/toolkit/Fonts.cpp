#include "Fonts.h"

#include <QStringList>

namespace {
QFont Make(const QStringList& families) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}
} // namespace

QFont MsGothicFont() {
    return Make({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                 QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}

QFont MsPGothicFont() {
    return Make({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                 QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
}
