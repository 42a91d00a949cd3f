// The main window moved from a screen of one device pixel per logical pixel to one of two:
// the offscreen platform with two such screens side by side.
#include "Chart.h"
#include "MainWindowFixture.h"
#include "OffscreenScreens.h"
#include "PixelTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>

#include <gmock/gmock.h>

namespace {

constexpr std::int32_t kDayCount = 19997; // 1945-08-15 to 2000-05-15

class ScreenMoveTest : public MainWindowFixture {};

TEST_F(ScreenMoveTest, ChartAndSwatchesAreDrawnAgainForTheNewRatioFromTheSameState) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->devicePixelRatio(), 1.0);
    ASSERT_EQ(screens[1]->devicePixelRatio(), 2.0);

    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    ASSERT_EQ(form.screen(), screens[0]);
    EXPECT_EQ(form.Image1->Picture().Image()->Width(), 392);

    // A later target date in the slot, not yet shown: the redraw must not pick it up.
    TargetDate.SetDate(2000, 6, 1);
    form.windowHandle()->setScreen(screens[1]);
    form.move(screens[1]->geometry().topLeft() + QPoint(50, 50));
    QCoreApplication::processEvents();
    ASSERT_EQ(form.devicePixelRatioF(), 2.0);

    TPicture expected;
    DrawGrid(expected.Canvas(784, 242), 784, 242);
    for (const TCycle& cycle : Cycles)
        DrawCurve(expected.Canvas(784, 242), 784, 242, kDayCount, cycle.Period, cycle.Colour);
    ASSERT_TRUE(form.Image1->Picture().Exists());
    EXPECT_TRUE(SamePixels(*form.Image1->Picture().Image(), *expected.Image()));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("2000/05/15"));

    TPicture swatch;
    DrawLegendLine(swatch.Canvas(100, 32), 100, 32, clRed);
    EXPECT_TRUE(SamePixels(*form.Image3->Picture().Image(), *swatch.Image()));

    // And back: the pictures are those of one device pixel per pixel again.
    form.windowHandle()->setScreen(screens[0]);
    form.move(QPoint(50, 50));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Image1->Picture().Image()->Width(), 392);
    EXPECT_EQ(form.Image3->Picture().Image()->Height(), 16);
}

} // namespace

int main(int argc, char** argv) {
    // Two screens side by side, the second with two device pixels to the logical one.
    return RunOnScreens(argc, argv, R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,
         "logicalBaseDpi": 96, "dpr": 1},
        {"name": "two", "x": 1024, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,
         "logicalBaseDpi": 96, "dpr": 2}]})");
}
