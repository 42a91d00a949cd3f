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
#include <stdexcept>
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

// A designed geometry and what it becomes at the text heights of the other set-ups, worked out
// by hand: each edge (left, top, right = left + width, bottom = top + height) times the text
// height over 12, rounded to the nearest pixel, halves up; sizes are the scaled edges'
// differences, so that controls that touch as designed still touch.
struct Designed {
    QRect At12, At15, At17;
    QRect At(int textHeight) const {
        switch (textHeight) {
        case 12:
            return At12;
        case 15:
            return At15;
        case 17:
            return At17;
        default:
            throw std::runtime_error("no geometry worked out for this text height");
        }
    }
};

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
    TForm1& form = Start();
    // A date with the widest digits and the status words of every kind.
    for (const auto& [y, m, d] : {std::tuple{2000, 5, 15}, std::tuple{1988, 8, 28}}) {
        TargetDate.SetDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                           static_cast<std::uint16_t>(d));
        form.ShowRhythms();

        EXPECT_EQ(form.ClientArea->size(),
                  (Designed{{0, 0, 392, 275}, {0, 0, 490, 344}, {0, 0, 555, 390}}.At(h).size()));
        const struct {
            QWidget* Control;
            Designed Geometry;
        } fixed[] = {
            {form.Image1, {{0, 0, 392, 121}, {0, 0, 490, 151}, {0, 0, 555, 171}}},
            {form.Image2, {{42, 192, 50, 16}, {53, 240, 62, 20}, {60, 272, 70, 23}}},
            {form.Image3, {{175, 192, 50, 16}, {219, 240, 62, 20}, {248, 272, 71, 23}}},
            {form.Image4, {{308, 192, 50, 16}, {385, 240, 63, 20}, {436, 272, 71, 23}}},
            {form.Label2, {{42, 216, 50, 17}, {53, 270, 62, 21}, {60, 306, 70, 24}}},
            {form.Label3, {{175, 216, 50, 12}, {219, 270, 62, 15}, {248, 306, 71, 17}}},
            {form.Label4, {{308, 216, 50, 12}, {385, 270, 63, 15}, {436, 306, 71, 17}}},
            {form.lblBody, {{42, 240, 50, 12}, {53, 300, 62, 15}, {60, 340, 70, 17}}},
            {form.lblMental, {{175, 240, 50, 12}, {219, 300, 62, 15}, {248, 340, 71, 17}}},
            {form.lblIntel, {{308, 240, 50, 12}, {385, 300, 63, 15}, {436, 340, 71, 17}}},
            {form.btnReset, {{168, 160, 64, 25}, {210, 200, 80, 31}, {238, 227, 91, 35}}},
            {form.btnLeft, {{128, 160, 25, 25}, {160, 200, 31, 31}, {181, 227, 36, 35}}},
            {form.btnRight, {{248, 160, 25, 25}, {310, 200, 31, 31}, {351, 227, 36, 35}}},
        };
        for (const auto& f : fixed)
            EXPECT_EQ(f.Control->geometry(), f.Geometry.At(h))
                << f.Control->objectName().toStdString();
        EXPECT_EQ(form.Label5->pos(),
                  (Designed{{191, 128, 0, 0}, {239, 160, 0, 0}, {271, 181, 0, 0}}.At(h).topLeft()));
        EXPECT_EQ(form.Label1->y(),
                  (Designed{{0, 144, 0, 0}, {0, 180, 0, 0}, {0, 204, 0, 0}}.At(h).y()));
        EXPECT_EQ(form.Label1->x(), (form.ClientWidth() - form.Label1->width()) / 2);

        for (QLabel* label : form.ClientArea->findChildren<QLabel*>())
            ExpectInkInside(label);
    }
}

TEST_F(FontTest, DialogsKeepTheirProportions) {
    const int h = SetUpUnderTest().TextHeight;
    TfrmYMDChange dialog;
    EXPECT_EQ(dialog.size(),
              (Designed{{0, 0, 237, 153}, {0, 0, 296, 191}, {0, 0, 336, 217}}.At(h).size()));
    EXPECT_EQ(dialog.btnOK->geometry(),
              (Designed{{144, 32, 57, 25}, {180, 40, 71, 31}, {204, 45, 81, 36}}.At(h)));
    EXPECT_EQ(dialog.edtD->geometry(),
              (Designed{{32, 104, 57, 20}, {40, 130, 71, 25}, {45, 147, 81, 29}}.At(h)));
    EXPECT_EQ(dialog.updY->geometry(),
              (Designed{{89, 16, 16, 20}, {111, 20, 20, 25}, {126, 23, 23, 28}}.At(h)));
    // Each spinner still sits against the right edge of its box.
    for (const auto& [edit, spinner] : {std::pair{dialog.edtY, static_cast<QWidget*>(dialog.updY)},
                                        std::pair{dialog.edtM, static_cast<QWidget*>(dialog.updM)},
                                        std::pair{dialog.edtD, static_cast<QWidget*>(dialog.updD)}})
        EXPECT_EQ(spinner->x(), edit->geometry().right() + 1);

    TAboutBox about;
    EXPECT_EQ(about.size(),
              (Designed{{0, 0, 298, 213}, {0, 0, 373, 266}, {0, 0, 422, 302}}.At(h).size()));
    EXPECT_EQ(about.Panel1->geometry(),
              (Designed{{8, 8, 281, 161}, {10, 10, 351, 201}, {11, 11, 398, 228}}.At(h)));
    EXPECT_EQ(about.OKButton->geometry(),
              (Designed{{111, 180, 75, 25}, {139, 225, 94, 31}, {157, 255, 107, 35}}.At(h)));
    EXPECT_EQ(about.ProductName->pos(),
              (Designed{{88, 16, 0, 0}, {110, 20, 0, 0}, {125, 23, 0, 0}}.At(h).topLeft()));
    for (QLabel* label : {about.ProductName, about.Version})
        ExpectInkInside(label);
}

} // namespace
