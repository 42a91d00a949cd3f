// The image control: a retained bitmap created at the first drawing and shown 1:1.
#include "Image.h"

#include <QImage>
#include <QPalette>

#include <gmock/gmock.h>

namespace {

// Checks a control that draws into a bitmap of its own and paints it unscaled over its parent.
// Asking for the canvas creates the bitmap at the control's current size; merely painting the
// control does not. The paint tests grab the parent, not the control, so that pixels left
// untouched show the parent's colour. Coordinates in a grab are the parent's, so control pixel (x,
// y) is read at (10 + x, 10 + y).
QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPalette palette = Parent.palette();
        palette.setColor(QPalette::Window, Qt::yellow);
        Parent.setPalette(palette);
        Parent.setAutoFillBackground(true);
        Parent.resize(200, 100);
        // The parent widget owns the control and deletes it, so the fixture needs no teardown.
        Image = new TImage(&Parent);
        Image->setGeometry(10, 10, 40, 20);
    }
    QWidget Parent;
    TImage* Image = nullptr;
};

TEST_F(ImageTest, BitmapIsCreatedAtTheFirstDrawingWithTheSizeOfThatMoment) {
    EXPECT_FALSE(Image->Picture().Exists());
    Image->resize(30, 12);
    TCanvas& canvas = Image->Canvas();
    ASSERT_TRUE(Image->Picture().Exists());
    EXPECT_EQ(Image->Picture().Image()->Width(), 30);
    EXPECT_EQ(Image->Picture().Image()->Height(), 12);
    // The last pixel of the 30 by 12 bitmap: a new bitmap starts white right to its far corner.
    EXPECT_EQ(Image->Picture().Image()->Pixel(29, 11), clWhite);

    // Later size changes keep the bitmap and its pixels.
    canvas.Pen.Color = clRed;
    canvas.MoveTo(0, 5);
    canvas.LineTo(30, 5);
    Image->resize(80, 40);
    // The canvas is the same object after the resize, so a reference taken earlier stays usable.
    EXPECT_EQ(&Image->Canvas(), &canvas);
    EXPECT_EQ(Image->Picture().Image()->Width(), 30);
    EXPECT_EQ(Image->Picture().Image()->Pixel(10, 5), clRed);
}

TEST_F(ImageTest, PaintsTheBitmapOneToOneAtTheTopLeftAndNothingElse) {
    Image->resize(40, 20);
    TCanvas& canvas = Image->Canvas();
    canvas.FillBlack(40, 20);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(3, 7);
    // A line leaves out its end point, so this paints the single pixel (3, 7); the check at (4, 7)
    // below still finds black.
    canvas.LineTo(4, 7);
    Image->resize(60, 30); // wider than its bitmap now

    const QImage shown = Parent.grab().toImage();
    EXPECT_EQ(At(shown, 10 + 3, 10 + 7), QColor(0, 0, 255));
    EXPECT_EQ(At(shown, 10 + 4, 10 + 7), QColor(Qt::black));
    EXPECT_EQ(At(shown, 10, 10), QColor(Qt::black));
    EXPECT_EQ(At(shown, 10 + 39, 10 + 19), QColor(Qt::black));
    // Outside the bitmap the control draws nothing: the parent shows through.
    EXPECT_EQ(At(shown, 10 + 40, 10), QColor(Qt::yellow));
    EXPECT_EQ(At(shown, 10, 10 + 20), QColor(Qt::yellow));
}

TEST_F(ImageTest, WithoutADrawingTheControlIsTransparent) {
    const QImage shown = Parent.grab().toImage();
    EXPECT_EQ(At(shown, 20, 20), QColor(Qt::yellow));
    // Grabbing the parent painted the control, yet that must not have created a bitmap.
    EXPECT_FALSE(Image->Picture().Exists());
}

TEST_F(ImageTest, AnIconShowsAtItsOwnSizeAtTheTopLeftWithItsTransparentPixelsClear) {
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(3, 2, Qt::blue);
    Image->SetIcon(QPixmap::fromImage(picture));

    const QImage shown = Parent.grab().toImage();
    EXPECT_EQ(At(shown, 10, 10), QColor(Qt::red));
    EXPECT_EQ(At(shown, 10 + 3, 10 + 2), QColor(Qt::blue));
    // Pixel (1, 0) of the icon is transparent, so the yellow parent shows there.
    EXPECT_EQ(At(shown, 10 + 1, 10), QColor(Qt::yellow));
    // Nothing beyond the icon, however large the control.
    EXPECT_EQ(At(shown, 10 + 4, 10 + 2), QColor(Qt::yellow));
    EXPECT_EQ(At(shown, 10 + 3, 10 + 3), QColor(Qt::yellow));
}

} // namespace
