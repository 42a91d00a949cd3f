#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {
QFont Make(const QStringList& families) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

// Every character the windows, menus and messages show, bar ASCII.
const QString kInterfaceCharacters =
    QStringLiteral("身体感情知性好調不調要注意今日に戻す↑誕生日年月日の変更元対象保存した付"
                   "バージョン情報製品アイコンイオリズム図印前次増減が矛盾してます．を"
                   "できませんでしたありませんください中身不適切です整数はではません"
                   "上昇下降翌後間コピー");

bool Covers(const QRawFont& raw) {
    if (!raw.isValid())
        return false;
    for (const char32_t c : kInterfaceCharacters.toUcs4())
        if (!raw.supportsCharacter(c))
            return false;
    return true;
}

bool Covers(const QString& family) {
    return Covers(QRawFont::fromFont(QFont(family)));
}
} // namespace

QFont MsGothicFont() {
    return Make({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                 QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                 QStringLiteral("VL Gothic")});
}

QFont MsPGothicFont() {
    return Make({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                 QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                 QStringLiteral("VL PGothic")});
}

int TextHeight(const QFont& font) {
    // Qt's own ascent and descent come from the font's Windows metrics, which IPA Gothic pads
    // below the line (12.9 pixels at 12); the horizontal header holds the line's real extent.
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    if (hhea.size() >= 8 && raw.unitsPerEm() > 0) {
        const auto* data = reinterpret_cast<const uchar*>(hhea.constData());
        const int ascender = qFromBigEndian<qint16>(data + 4);
        const int descender = qFromBigEndian<qint16>(data + 6);
        return static_cast<int>(
            std::lround((ascender - descender) * raw.pixelSize() / raw.unitsPerEm()));
    }
    const QFontMetricsF metrics(font);
    return static_cast<int>(std::lround(metrics.ascent() + metrics.descent()));
}

QString MissingJapaneseFontAdvice() {
    // First the fonts the windows are drawn in, as Qt resolves them: the windows load them
    // anyway, so where one has every character this costs nearly nothing. Asking after each
    // family by name makes fontconfig resolve every missing name, a third of start-up's work.
    for (const QFont& font : {MsGothicFont(), MsPGothicFont()})
        if (Covers(QRawFont::fromFont(font)))
            return {};
    // Then the interface's own families one by one, and any Japanese font Qt may fall back to.
    for (const QString& family : MsGothicFont().families() + MsPGothicFont().families())
        if (QFontDatabase::hasFamily(family) && Covers(family))
            return {};
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
        if (Covers(family))
            return {};
    return QStringLiteral(
        "Quib: no installed font has the Japanese characters of its windows, which will show as "
        "boxes; install IPA Gothic (Debian and Ubuntu: fonts-ipafont-gothic, Fedora: "
        "ipa-gothic-fonts and ipa-pgothic-fonts)");
}
