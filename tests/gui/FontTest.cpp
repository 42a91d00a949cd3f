// The windows with one Japanese font family installed and no other, as on systems with other
// fonts than the one Quib is drawn with here. CTest runs this program once per set-up, with
// FONTCONFIG_FILE naming a configuration that lists only that family's folder and
// QUIB_TEST_FONTS naming the set-up. Every label's text stays inside its rectangle, and
// every position and size keeps its proportion to the font's text height.
#include "About.h"
#include "Fonts.h"
#include "MainWindowFixture.h"
#include "Unit3.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct FontSetUp {
    QString Gothic;  // the family the monospaced interface font resolves to
    QString PGothic; // the proportional one
    int TextHeight;  // of those fonts at 12 pixels: the line's extent in the font's header
};

const std::map<std::string, FontSetUp> kSetUps = {
    {"ipa", {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), 12}},
    {"noto", {QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP"), 17}},
    {"vlgothic", {QStringLiteral("VL Gothic"), QStringLiteral("VL PGothic"), 15}},
};

const FontSetUp& SetUpUnderTest() {
    const auto it = kSetUps.find(qEnvironmentVariable("QUIB_TEST_FONTS").toStdString());
    if (it == kSetUps.end())
        throw std::runtime_error("QUIB_TEST_FONTS names no known set-up");
    return it->second;
}

// The rectangle of the ink: pixels at least a quarter of the way from the background to the
// text colour. Fainter pixels are the smoothing's fringe, not strokes (IPA Gothic at 12 pixels
// has a fringe of 7 % on the row under its 12 rows).
QRect InkBounds(const QImage& image, QColor background, QColor text) {
    const auto distance = [](QColor a, QColor b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())});
    };
    const int threshold = distance(background, text) / 4;
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), background) >= threshold)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Checks one label: its text drawn the way a label draws it but without clipping stays inside
// the label's rectangle, and the label shows all of that ink.
void ExpectInkInside(QLabel* label) {
    SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
    const QColor background = label->palette().color(QPalette::Window);
    const QColor text = label->palette().color(QPalette::WindowText);
    constexpr int margin = 20;
    QImage free(label->width() + 2 * margin, label->height() + 2 * margin, QImage::Format_RGB32);
    free.fill(background);
    {
        QPainter painter(&free);
        painter.setFont(label->font());
        painter.setPen(text);
        painter.drawText(QRect(QPoint(margin, margin), label->size()),
                         static_cast<int>(label->alignment()) | Qt::TextDontClip, label->text());
    }
    const QRect ink = InkBounds(free, background, text);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(QPoint(margin, margin), label->size()).contains(ink))
        << "ink " << ink.x() - margin << "," << ink.y() - margin << " " << ink.width() << "x"
        << ink.height() << " in a label of " << label->width() << "x" << label->height();

    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(InkBounds(shown, background, text), ink.translated(-margin, -margin));
}

class FontTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteFile("1945 8 15 ");
    }
};

TEST_F(FontTest, TheInterfaceFontsAreThoseOfTheSetUp) {
    const FontSetUp& fonts = SetUpUnderTest();
    EXPECT_EQ(QFontInfo(MsGothicFont()).family(), fonts.Gothic);
    EXPECT_EQ(QFontInfo(MsPGothicFont()).family(), fonts.PGothic);
    EXPECT_EQ(TextHeight(MsGothicFont()), fonts.TextHeight);
    EXPECT_EQ(TextHeight(MsPGothicFont()), fonts.TextHeight);
    EXPECT_TRUE(MissingJapaneseFontAdvice().isEmpty()) << MissingJapaneseFontAdvice().toStdString();
}

TEST_F(FontTest, MainWindowKeepsItsProportionsAndShowsWholeCharacters) {
    const int h = SetUpUnderTest().TextHeight;
    const auto scaled = [h](int x, int y, int w, int hh) {
        return ScaledToFont(QRect(x, y, w, hh), h);
    };
    TForm1& form = Start();
    // A date with the widest digits and the status words of every kind.
    for (const auto& [y, m, d] : {std::tuple{2000, 5, 15}, std::tuple{1988, 8, 28}}) {
        TargetDate.SetDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                           static_cast<std::uint16_t>(d));
        form.ShowRhythms();

        EXPECT_EQ(form.ClientArea->size(), QSize(ScaledToFont(392, h), ScaledToFont(275, h)));
        const struct {
            QWidget* Control;
            QRect Geometry;
        } fixed[] = {
            {form.Image1, scaled(0, 0, 392, 121)},      {form.Image2, scaled(42, 192, 50, 16)},
            {form.Image3, scaled(175, 192, 50, 16)},    {form.Image4, scaled(308, 192, 50, 16)},
            {form.Label2, scaled(42, 216, 50, 17)},     {form.Label3, scaled(175, 216, 50, 12)},
            {form.Label4, scaled(308, 216, 50, 12)},    {form.lblBody, scaled(42, 240, 50, 12)},
            {form.lblMental, scaled(175, 240, 50, 12)}, {form.lblIntel, scaled(308, 240, 50, 12)},
            {form.btnReset, scaled(168, 160, 64, 25)},  {form.btnLeft, scaled(128, 160, 25, 25)},
            {form.btnRight, scaled(248, 160, 25, 25)},
        };
        for (const auto& f : fixed)
            EXPECT_EQ(f.Control->geometry(), f.Geometry) << f.Control->objectName().toStdString();
        EXPECT_EQ(form.Label5->pos(), QPoint(ScaledToFont(191, h), ScaledToFont(128, h)));
        EXPECT_EQ(form.Label1->y(), ScaledToFont(144, h));
        EXPECT_EQ(form.Label1->x(), (form.ClientWidth() - form.Label1->width()) / 2);

        for (QLabel* label : form.ClientArea->findChildren<QLabel*>())
            ExpectInkInside(label);
    }
}

TEST_F(FontTest, DialogsKeepTheirProportions) {
    const int h = SetUpUnderTest().TextHeight;
    TfrmYMDChange dialog;
    EXPECT_EQ(dialog.size(), QSize(ScaledToFont(237, h), ScaledToFont(153, h)));
    EXPECT_EQ(dialog.btnOK->geometry(), ScaledToFont(QRect(144, 32, 57, 25), h));
    EXPECT_EQ(dialog.edtD->geometry(), ScaledToFont(QRect(32, 104, 57, 20), h));
    EXPECT_EQ(dialog.updY->geometry(), ScaledToFont(QRect(89, 16, 16, 20), h));
    // Each spinner still sits against the right edge of its box.
    for (const auto& [edit, spinner] : {std::pair{dialog.edtY, static_cast<QWidget*>(dialog.updY)},
                                        std::pair{dialog.edtM, static_cast<QWidget*>(dialog.updM)},
                                        std::pair{dialog.edtD, static_cast<QWidget*>(dialog.updD)}})
        EXPECT_EQ(spinner->x(), edit->geometry().right() + 1);

    TAboutBox about;
    EXPECT_EQ(about.size(), QSize(ScaledToFont(298, h), ScaledToFont(213, h)));
    EXPECT_EQ(about.Panel1->geometry(), ScaledToFont(QRect(8, 8, 281, 161), h));
    EXPECT_EQ(about.OKButton->geometry(), ScaledToFont(QRect(111, 180, 75, 25), h));
    EXPECT_EQ(about.ProductName->pos(), ScaledToFont(QRect(88, 16, 0, 0), h).topLeft());
    for (QLabel* label : {about.ProductName, about.Version})
        ExpectInkInside(label);
}

} // namespace
