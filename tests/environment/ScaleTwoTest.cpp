// Windows on a screen with two device pixels to the logical pixel, as at a scale factor of 2.
#include "About.h"
#include "Application.h"
#include "Image.h"
#include "MainWindowFixture.h"
#include "Unit1.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScreen>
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

class ScaleTwoWindow : public MainWindowFixture {};

TEST_F(ScaleTwoWindow, CopiedChartIsWhatTheScreenShowsAtItsDevicePixels) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    ASSERT_EQ(form.devicePixelRatio(), 2.0);
    form.P_COPY->trigger();
    const QMimeData* entry = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(entry, nullptr);
    const auto copied = qvariant_cast<QImage>(entry->imageData());
    ASSERT_EQ(copied.size(), QSize(784, 242));

    // The whole window as it paints itself, where the chart lies in it. (The offscreen
    // platform's screen grab stops at the window's size in logical pixels.)
    const QPoint chart = form.Image1->mapTo(&form, QPoint(0, 0)) * 2;
    const QImage window = form.grab().toImage();
    ASSERT_EQ(window.size(), form.size() * 2);
    const QImage screen = window.copy(QRect(chart, QSize(784, 242)));
    EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) ==
                screen.convertToFormat(QImage::Format_RGB32));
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
