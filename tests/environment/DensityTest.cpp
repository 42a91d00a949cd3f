// The main window's pictures at the device pixel ratio this process runs at (QT_SCALE_FACTOR,
// set by CTest: 1, 1.25, 1.5, 2 and 3): bitmaps with one pixel per device pixel, lines one
// device pixel wide, columns and curve vertices where the chart's formulas put them for the
// device width and height, and the window showing the bitmap pixel for pixel; and the plain
// message box's lines.
#include "MainWindowFixture.h"
#include "ModalHelpers.h"
#include "PixelTestSupport.h"
#include "Placement.h"
#include "Rhythm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t kDayCount = 19997; // 1945-08-15 to 2000-05-15

class DensityTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteFile("1945 8 15 ");
    }
    // The ratio CTest asked for (1 included); the window must really run at it.
    static qreal RequestedRatio() {
        bool ok = false;
        const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok ? ratio : 0.0;
    }
    static int Device(int logical, qreal ratio) {
        return static_cast<int>(std::lround(logical * ratio));
    }
};

// The row a phase is drawn on, written out here so that a fault in the chart's own formula shows.
int Row(std::int32_t day, int period, int H) {
    const double s = CyclePhase(day, period);
    return static_cast<int>(std::trunc(H * 0.5 - (s * H) * 0.5));
}

TEST_F(DensityTest, GridLinesAndAxisAreOneDevicePixelWideAtTheDeviceColumns) {
    TForm1& form = Start();
    const qreal ratio = form.devicePixelRatioF();
    ASSERT_DOUBLE_EQ(ratio, RequestedRatio());
    const int W = Device(392, ratio);
    const int H = Device(121, ratio);
    const TBitmap& chart = *form.Image1->Picture().Image();
    ASSERT_EQ(chart.Width(), W);
    ASSERT_EQ(chart.Height(), H);

    // The grid alone, without the curves over it.
    form.DrawGrid();
    std::vector<bool> isLine(static_cast<std::size_t>(W), false);
    for (int i = 0; i < 20; ++i)
        isLine[static_cast<std::size_t>(i * W / 20)] = true;
    int wrongColumns = 0;
    for (int x = 0; x < W; ++x) {
        const Rgb line = x == W / 2 ? clWhite : clSilver;
        for (int y : {0, H / 4, H / 2 - 1, H / 2 + 1, H - 1}) {
            const Rgb expected = isLine[static_cast<std::size_t>(x)] ? line : clBlack;
            if (!(chart.Pixel(x, y) == expected) && wrongColumns++ < 5)
                ADD_FAILURE() << "column " << x << " row " << y;
        }
        EXPECT_EQ(chart.Pixel(x, H / 2), clWhite) << "axis at column " << x;
    }
    EXPECT_EQ(wrongColumns, 0);
}

TEST_F(DensityTest, CurveVerticesLieOnTheRowsOfTheDeviceHeight) {
    TForm1& form = Start();
    const int W = Device(392, form.devicePixelRatioF());
    const int H = Device(121, form.devicePixelRatioF());
    const TBitmap& chart = *form.Image1->Picture().Image();
    const std::int32_t d0 = kDayCount - 10;
    for (int i = 0; i < 20; ++i) {
        const int x = i * W / 20;
        // Blue is drawn last: each of its vertices inside the bitmap shows.
        const int blue = Row(d0 + i, 33, H);
        if (blue < H) {
            EXPECT_EQ(chart.Pixel(x, blue), clBlue) << "column " << i;
        }
        // The others show unless a later curve passes through the same pixel.
        for (const auto& [period, colour] : {std::pair{23, clGreen}, std::pair{28, clRed}}) {
            const int y = Row(d0 + i, period, H);
            if (y < H) {
                EXPECT_THAT((std::vector<Rgb>{colour, clRed, clBlue}),
                            ::testing::Contains(chart.Pixel(x, y)))
                    << "period " << period << " column " << i;
            }
        }
    }
}

TEST_F(DensityTest, SwatchesHaveTheDeviceSizeAndAOneDevicePixelLine) {
    TForm1& form = Start();
    const qreal ratio = form.devicePixelRatioF();
    for (const auto& [swatch, colour] :
         {std::pair{form.Image2, clGreen}, std::pair{form.Image3, clRed},
          std::pair{form.Image4, clBlue}}) {
        const TBitmap& bitmap = *swatch->Picture().Image();
        ASSERT_EQ(bitmap.Width(), Device(50, ratio));
        ASSERT_EQ(bitmap.Height(), Device(16, ratio));
        const int middle = bitmap.Height() / 2;
        for (int x = 0; x < bitmap.Width(); ++x) {
            EXPECT_EQ(bitmap.Pixel(x, middle), colour);
            EXPECT_EQ(bitmap.Pixel(x, middle - 1), clWhite);
            EXPECT_EQ(bitmap.Pixel(x, middle + 1), clWhite);
        }
    }
}

// The bitmap as a QImage of its own, for comparison with what the window shows.
QImage ToImage(const TBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            image.setPixel(x, y, ToPixel(bitmap.Pixel(x, y)));
    return image;
}

TEST_F(DensityTest, TheWindowShowsEachBitmapPixelOnOneDevicePixel) {
    TForm1& form = Start();
    const qreal ratio = form.devicePixelRatioF();
    // The control covers whole device pixels only: at 1.5 its 121 rows are 181.5 device rows,
    // and the bitmap's last row (of 182, rounded) is cut in half and not shown.
    const QImage chart = ToImage(*form.Image1->Picture().Image())
                             .copy(0, 0, static_cast<int>(std::floor(392 * ratio)),
                                   static_cast<int>(std::floor(121 * ratio)));
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Where the chart lands in the window depends on how the menu bar's height rounds; wherever
    // that is, the bitmap is there unscaled.
    const QPoint logical = form.Image1->mapTo(&form, QPoint(0, 0));
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
            const QPoint at(Device(logical.x(), ratio) + dx, Device(logical.y(), ratio) + dy);
            found = at.x() >= 0 && at.y() >= 0 && shown.copy(QRect(at, chart.size())) == chart;
        }
    EXPECT_TRUE(found) << "the chart is not shown pixel for pixel";

    // The swatch alone, from its own top-left corner.
    const QImage swatch = ToImage(*form.Image3->Picture().Image());
    EXPECT_EQ(form.Image3->grab().toImage().convertToFormat(QImage::Format_RGB32), swatch);
}

// At every ratio: the lines' heights in logical pixels, and so where the text wraps, differ.
TEST(PlainMessageBox, WrapsLongTextWithinHalfTheScreenWidthIntoEvenLines) {
    // Texts a little longer than half the screen, a little over two halves, and many, and a
    // text of Latin and Japanese, whose lines differ in height: the box keeps as few lines as
    // at half the screen's width, and no line is left with a character or two while the
    // others are full.
    const int limit = ScreenRect().width() / 2;
    const QString unit = QStringLiteral("誕");
    const int unitWidth = QFontMetrics(QApplication::font()).horizontalAdvance(unit);
    const qsizetype perHalf = limit / unitWidth;
    const QString mixed =
        QStringLiteral("Birth.txt がありません．誕生日を変更して保存してください．");
    const int mixedCount = limit / QFontMetrics(QApplication::font()).horizontalAdvance(mixed) + 1;
    for (const QString& text : {unit.repeated(perHalf + 2), unit.repeated(2 * perHalf + 3),
                                unit.repeated(40 * perHalf), mixed.repeated(mixedCount)}) {
        int width = 0, height = 0, heightAtLimit = 0, lineHeight = 0, textWidth = 0;
        bool wraps = false;
        AnswerNextModal([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("Message"));
            ASSERT_NE(label, nullptr);
            wraps = label->wordWrap();
            width = label->width();
            height = label->height();
            heightAtLimit = label->heightForWidth(limit);
            lineHeight = label->fontMetrics().lineSpacing();
            textWidth = label->fontMetrics().horizontalAdvance(text);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        Application->ShowMessage(text);
        SCOPED_TRACE(text.size());
        EXPECT_TRUE(wraps);
        EXPECT_LE(width, limit);
        // Lines of Latin and Japanese differ in height by a pixel or two at some ratios: lines
        // are counted, not pixels.
        const auto linesOf = [lineHeight](int pixels) {
            return std::max(1, (pixels + lineHeight / 2) / lineHeight);
        };
        const int lines = linesOf(height);
        EXPECT_EQ(lines, linesOf(heightAtLimit));
        EXPECT_GE(lines, 2);
        EXPECT_LE(width, textWidth / lines + 2 * unitWidth) << lines << " lines";
    }
}

} // namespace
