// Windows on a screen with two device pixels to the logical pixel, as at a scale factor of 2.
#include "About.h"
#include "Application.h"
#include "Image.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <gmock/gmock.h>

namespace {

TEST(ScaleTwo, AboutBoxIconIsTheSameSixteenColourPictureInTwoByTwoBlocks) {
    TAboutBox box;
    box.ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_EQ(box.devicePixelRatio(), 2.0);

    const QImage icon = QuibIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = box.ProgramIcon->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(66, 66));
    QSet<QRgb> colours;
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            colours.insert(shown.pixel(x, y));
            const QRgb source = icon.pixel(x / 2, y / 2);
            if (qAlpha(source) == 255 && shown.pixel(x, y) != (source | 0xFF000000u))
                ++differing;
        }
    // The icon's 16 colours at most, with the panel's colour behind its transparent corners.
    EXPECT_LE(colours.size(), 16);
    EXPECT_EQ(differing, 0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    ::testing::InitGoogleMock(&argc, argv);
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Quib"));
    return RUN_ALL_TESTS();
}
