// The main window: start-up, the refresh, the layout and the menu tree.
#include "Application.h"
#include "BirthFile.h"
#include "Chart.h"
#include "Clock.h"
#include "Contrast.h"
#include "DateFormat.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "Image.h"
#include "MainWindowFixture.h"
#include "PixelTestSupport.h"
#include "Placement.h"
#include "Unit1.h"
#include "YMD.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Adds pixel access to the shared fixture. The tests write the birth date file and any clock or
// separator setting first, then call Start, because the form reads them while it is being created.
class MainWindowTest : public MainWindowFixture {
protected:
    // Reads the bitmap the control retains, not what is painted on screen, so the image must
    // already hold a picture. Tests that also care about painting grab the widget and compare that
    // separately.
    static Rgb Pixel(const TImage* image, int x, int y) {
        return image->Picture().Image()->Pixel(x, y);
    }
};

// One start-up situation. File and Message are both optional, and the test body branches on each:
// no File means nothing is written to disk, and a null Message means that not a single box may
// appear.
struct StartCase {
    const char* Name;
    std::optional<QByteArray> File; // none: no birth date file
    const char* Message;            // none: no message expected
    QString Caption;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as StartCase. Without it a failure would be described by the raw bytes of
// the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.Name;
}

class StartUpTest : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpTest, ReadsTheBirthDateAndTellsAboutProblemsBeforeTheWindowIsShown) {
    const StartCase& c = GetParam();
    // The file has to exist before Start, since the form reads the birth date while starting. In
    // the "Missing" case this step is skipped and the form finds no file.
    if (c.File)
        WriteFile(*c.File);
    TForm1& form = Start();

    EXPECT_EQ(form.windowTitle(), c.Caption);
    if (c.Message) {
        // An assertion rather than an expectation, because the lines below index the first box. It
        // also rules out a second message for the same problem.
        ASSERT_EQ(Recorder.Boxes.size(), 1u);
        EXPECT_EQ(Recorder.Boxes[0].kind, ShownBox::Kind::Plain);
        EXPECT_EQ(Recorder.Boxes[0].caption, QStringLiteral("Quib"));
        EXPECT_EQ(Recorder.Boxes[0].text, QString::fromUtf8(c.Message));
        // The recorder notes the window's visibility at the moment of the box, which proves the
        // order: message first, window afterwards. The check on the form at the end then shows
        // that the problem did not stop the start.
        EXPECT_FALSE(Recorder.Boxes[0].MainWindowVisible);
    } else {
        EXPECT_TRUE(Recorder.Boxes.empty());
    }
    EXPECT_TRUE(form.isVisible());
}

// The caption for the birth date that stands in when the file gives none. The two proper cases use
// other dates, so their captions can only come from the file.
const QString kFallbackCaption = QStringLiteral("Quib - 誕生日1945年8月15日");

// "abc" fails because it holds no numbers, while "1999 2 30 " has three numbers that form no
// calendar day; both give the same message and the same fallback. The lambda turns Name into the
// test's suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BirthFile, StartUpTest,
                         ::testing::Values(StartCase{"Proper", QByteArray("1970 1 2 "), nullptr,
                                                     QStringLiteral("Quib - 誕生日1970年1月2日")},
                                           StartCase{"ProperDoubleDigits",
                                                     QByteArray("1999 12 31 "), nullptr,
                                                     QStringLiteral("Quib - 誕生日1999年12月31日")},
                                           StartCase{"Missing", std::nullopt,
                                                     kBirthFileMissingMessage, kFallbackCaption},
                                           StartCase{"NotNumbers", QByteArray("abc"),
                                                     kBirthFileImproperMessage, kFallbackCaption},
                                           StartCase{"NotADate", QByteArray("1999 2 30 "),
                                                     kBirthFileImproperMessage, kFallbackCaption}),
                         [](const auto& test) { return std::string(test.param.Name); });

// Fixes the whole result of one known date pair. The fixture's today is 15 May 2000, which becomes
// the target without any action by the user.
TEST_F(MainWindowTest, WorkedExampleShowsCaptionDateStatusWordsAndChart) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quib - 誕生日1945年8月15日"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("2000/05/15"));
    EXPECT_EQ(form.lblBody->text(), QStringLiteral("好調"));
    EXPECT_EQ(form.lblMental->text(), QStringLiteral("好調"));
    EXPECT_EQ(form.lblIntel->text(), QStringLiteral("不調"));

    // 19997 days after the birth date; the chart starts 10 days earlier.
    ASSERT_TRUE(form.Image1->Picture().Exists());
    // The day lines stand at i * 392 / 20, rounded down: column 1 at 19, column 2 at 39, column 6
    // at 117 and column 10, the target, at 196. Row 60 is the axis in the middle of the 121 rows.
    const TBitmap& chart = *form.Image1->Picture().Image();
    EXPECT_EQ(chart.Width(), 392);
    EXPECT_EQ(chart.Height(), 121);
    struct Expect {
        int X, Y;
        Rgb Colour;
    };
    // The samples cover the black field, silver day lines, the white axis and target line, and
    // vertices of each curve. (215, 60) lies on the axis and is still blue, so the curves must be
    // drawn after the grid.
    const Expect pixels[] = {
        {10, 20, clBlack},  {10, 90, clBlack},   {19, 80, clSilver}, {372, 30, clSilver},
        {300, 60, clWhite}, {196, 100, clWhite}, {0, 60, clGreen},   {39, 29, clGreen},
        {117, 0, clGreen},  {156, 22, clRed},    {235, 0, clRed},    {0, 112, clBlue},
        {196, 71, clBlue},  {215, 60, clBlue},   {372, 0, clBlue},
    };
    for (const Expect& p : pixels)
        EXPECT_EQ(Pixel(form.Image1, p.X, p.Y), p.Colour) << "at " << p.X << "," << p.Y;

    // The window shows exactly the retained pixels.
    const QImage shown = form.Image1->grab().toImage();
    for (const Expect& p : pixels)
        EXPECT_EQ(shown.pixelColor(p.X, p.Y), QColor(p.Colour.R, p.Colour.G, p.Colour.B))
            << "at " << p.X << "," << p.Y;

    // Each swatch: its middle row in the cycle's colour, the rest white.
    const struct {
        TImage* Swatch;
        Rgb Colour;
    } swatches[] = {{form.Image2, clGreen}, {form.Image3, clRed}, {form.Image4, clBlue}};
    for (const auto& s : swatches) {
        // Both ends and the middle of a swatch 50 pixels wide. Rows 7 and 9 are read as well, so a
        // line thicker than one pixel fails.
        for (int x : {0, 25, 49}) {
            EXPECT_EQ(Pixel(s.Swatch, x, 8), s.Colour);
            EXPECT_EQ(Pixel(s.Swatch, x, 7), clWhite);
            EXPECT_EQ(Pixel(s.Swatch, x, 9), clWhite);
        }
    }
}

TEST_F(MainWindowTest, RefreshRedrawsTheWholeChartForTheNewTarget) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    // Taken as a value before the refresh, since the control's picture is redrawn by it. Checking
    // it afterwards proves that the pixel really was green and that the later silver is a change.
    const Rgb before = Pixel(form.Image1, 117, 0); // a green vertex on 15 May 2000

    // Column 10 is the target, so column 6 shows 11 May when the target is 15 May. With the target
    // on 16 May the same day is five days back, in column 5, at 5 * 392 / 20 = 98.
    TargetDate.SetDate(2000, 5, 16);
    form.ShowRhythms();

    EXPECT_EQ(before, clGreen);
    EXPECT_EQ(Pixel(form.Image1, 117, 0), clSilver); // only its day line is left
    EXPECT_EQ(Pixel(form.Image1, 98, 0), clGreen);   // the same day, one column to the left
    EXPECT_EQ(form.Label1->text(), QStringLiteral("2000/05/16"));
    EXPECT_EQ(Pixel(form.Image2, 10, 8), clGreen); // swatches are kept
}

// The chart layer's own picture of a day count: the grid, then the curves in the table's order.
TBitmap ChartOf(std::int32_t dayCount, const std::array<std::size_t, Cycles.size()>& order,
                int width, int height) {
    // Builds the expected picture from the drawing functions alone, without the form. The grid
    // goes first because it fills the field; each curve then covers whatever it crosses, which is
    // why the order is a parameter.
    TBitmap bitmap(width, height);
    TCanvas canvas(bitmap);
    ::DrawGrid(canvas, width, height);
    for (const std::size_t c : order)
        ::DrawCurve(canvas, width, height, dayCount, Cycles[c].Period, Cycles[c].Colour);
    return bitmap;
}

TEST_F(MainWindowTest, ChartIsTheChartLayersPictureOfTheDayCountPixelForPixel) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    // Days where the curves cross each other, so that drawing them in any other order changes
    // pixels: the worked example, the birth date itself (all three start together on the axis)
    // and a day where all three run close together.
    const struct {
        TYMD Birth, Target;
        std::int32_t DayCount;
    } cases[] = {
        {{1945, 8, 15}, {2000, 5, 15}, 19997},
        {{2000, 5, 15}, {2000, 5, 15}, 0},
        {{1999, 5, 2}, {2000, 5, 15}, 379},
    };
    // Must start in ascending order: the permutation loop below begins here and relies on it to
    // reach every other order.
    constexpr std::array<std::size_t, Cycles.size()> kTableOrder{0, 1, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE("day count " + std::to_string(c.DayCount));
        // The dates are assigned directly, without a file or a restart, because ShowRhythms works
        // from their current values. 2 May 1999 to 2 May 2000 is 366 days, as 29 February 2000
        // lies between, and 13 more make 379.
        BirthDate = c.Birth;
        TargetDate = c.Target;
        form.ShowRhythms();

        ASSERT_TRUE(form.Image1->Picture().Exists());
        const TBitmap& shown = *form.Image1->Picture().Image();
        // The size is taken from the control, so the expected picture is drawn to the same scale
        // as the one shown. Another width would move the day columns and the vertices.
        const int w = form.Image1->width();
        const int h = form.Image1->height();
        const TBitmap expected = ChartOf(c.DayCount, kTableOrder, w, h);
        EXPECT_TRUE(SamePixels(shown, expected));
        // The case can tell the order of drawing: every other order gives another picture.
        auto order = kTableOrder;
        // From {0, 1, 2} this visits the other five orders and ends when the sequence wraps round
        // to ascending again. If one of them gave the same picture, the comparison above could not
        // detect a wrong drawing order.
        while (std::next_permutation(order.begin(), order.end()))
            EXPECT_FALSE(SamePixels(expected, ChartOf(c.DayCount, order, w, h)));

        // And the window shows exactly these pixels.
        const QImage grabbed = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Stops here on a size mismatch, because the loops below use the bitmap's bounds to read
        // the grabbed image.
        ASSERT_EQ(grabbed.size(), QSize(shown.Width(), shown.Height()));
        // Counts differences and checks once. An expectation for each of the 392 * 121 = 47432
        // pixels could flood the output when the picture is wrong.
        int differing = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (grabbed.pixel(x, y) != ToPixel(shown.Pixel(x, y)))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}

// Birth date and target are equal, so the day count is 0 and every cycle stands at its very start.
// That is a valid input and gives the caution word, not an error.
TEST_F(MainWindowTest, TargetOnTheBirthDateIsCautionForEveryCycle) {
    WriteFile("2000 5 15 ");
    TForm1& form = Start();
    for (QLabel* label : {form.lblBody, form.lblMental, form.lblIntel})
        EXPECT_EQ(label->text(), QStringLiteral("要注意"));
}

TEST_F(MainWindowTest, DateLabelUsesTheSystemsDateSeparator) {
    WriteFile("1945 8 15 ");
    // Set before Start because the form formats the label during start-up. The caption keeps its
    // own year, month and day characters and must not react to the separator.
    SetDateSeparator(DateSeparatorOf(QLocale(QLocale::Swedish, QLocale::Sweden)));
    TForm1& form = Start();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("2000-05-15"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quib - 誕生日1945年8月15日"));
}

TEST_F(MainWindowTest, DateLabelIsSizedToItsTextAndCentredAtEveryRefresh) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    std::vector<int> widths;
    // The last case puts the target in year 1, long before the birth date, so the refresh must
    // also cope with a target that precedes the birth.
    const struct {
        std::uint16_t Y, M, D;
        char Separator;
    } cases[] = {{2000, 5, 15, '/'}, {2011, 11, 11, '/'}, {2011, 11, 11, '.'}, {1, 1, 1, '-'}};
    for (const auto& c : cases) {
        SetDateSeparator(QLatin1Char(c.Separator));
        TargetDate.SetDate(c.Y, c.M, c.D);
        form.ShowRhythms();
        const QLabel& label = *form.Label1;
        EXPECT_EQ(label.width(), label.sizeHint().width()) << label.text().toStdString();
        // Integer division, so an odd remainder leaves the extra pixel on the right: a label 61
        // wide stands at (392 - 61) / 2 = 165.
        EXPECT_EQ(label.x(), (392 - label.width()) / 2) << label.text().toStdString();
        EXPECT_EQ(label.y(), 144);
        widths.push_back(label.width());
    }
    // The proportional font gives "/" and "." different widths, so the label really moves.
    EXPECT_NE(widths[1], widths[2]);
}

TEST_F(MainWindowTest, ErrorInsideFormCreateIsShownAndStartUpGoesOn) {
    WriteFile("1945 8 15 ");
    // Replaces the clock before the form is created, so the failure happens inside the form's own
    // start-up code, at the point where it asks for today.
    SetClockSource([]() -> LocalTime { throw Exception("時計を読めません"); });
    TForm1& form = Start();

    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].kind, ShownBox::Kind::Error);
    EXPECT_EQ(Recorder.Boxes[0].caption, QStringLiteral("Quib"));
    // The thrown text has no full stop; the error box adds one.
    EXPECT_EQ(Recorder.Boxes[0].text, QStringLiteral("時計を読めません."));
    EXPECT_FALSE(Recorder.Boxes[0].MainWindowVisible);
    // The birth date was read before the failure; nothing after it ran.
    EXPECT_EQ(BirthDate.Year, 1945);
    // The caption is still the one from the form's design, which shows that the refresh never
    // began. The missing swatch and chart pictures confirm it.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_FALSE(form.Image2->Picture().Exists());
    EXPECT_FALSE(form.Image1->Picture().Exists());
    EXPECT_TRUE(form.isVisible());

    // The window still works once today can be read.
    SetNow(At(2000, 5, 15));
    TargetDate.SetToday();
    form.ShowRhythms();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("2000/05/15"));
}

TEST_F(MainWindowTest, InvalidTargetStopsTheRefreshAfterTheCaption) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    const QImage chartBefore = form.Image1->grab().toImage();

    // The birth date is changed as well, to make the order visible: the caption depends only on it
    // and is written before the target is used. 30 February does not exist even in the leap year
    // 2000, so the conversion of the target throws.
    BirthDate.SetDate(1950, 1, 2);
    TargetDate.SetDate(2000, 2, 30);
    EXPECT_THROW(form.ShowRhythms(), EConvertError);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quib - 誕生日1950年1月2日"));
    // Everything after the caption keeps the values of the last good refresh, so no half-updated
    // chart or status is left on display.
    EXPECT_EQ(form.Label1->text(), QStringLiteral("2000/05/15"));
    EXPECT_EQ(form.lblIntel->text(), QStringLiteral("不調"));
    EXPECT_EQ(form.Image1->grab().toImage(), chartBefore);
}

// At start neither date has been changed, so saving, restoring and resetting have nothing to act
// on and are disabled. Stepping, changing a date, leaving and About are available from the
// beginning.
TEST_F(MainWindowTest, EnabledStatesAtStart) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    EXPECT_FALSE(form.M_F_SAVE->isEnabled());
    EXPECT_FALSE(form.M_E_BDEFA->isEnabled());
    EXPECT_FALSE(form.M_E_ODEFA->isEnabled());
    EXPECT_FALSE(form.btnReset->isEnabled());
    EXPECT_TRUE(form.btnLeft->isEnabled());
    EXPECT_TRUE(form.btnRight->isEnabled());
    EXPECT_TRUE(form.M_F_EXIT->isEnabled());
    EXPECT_TRUE(form.M_E_BCHG->isEnabled());
    EXPECT_TRUE(form.M_E_OCHG->isEnabled());
    EXPECT_TRUE(form.M_Version->isEnabled());
}

TEST_F(MainWindowTest, ControlsArePlacedAsDesigned) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();

    EXPECT_EQ(form.ClientArea->size(), QSize(392, 275));
    // QRect::bottom() is the last row inside the rectangle, so the row below the menu bar is one
    // more. The menu bar's height depends on the style and is therefore measured, not written as a
    // number.
    EXPECT_EQ(form.ClientArea->y(), form.MainMenu1->geometry().bottom() + 1);
    EXPECT_EQ(form.size(), form.minimumSize()); // made at the size it keeps

    const struct {
        QWidget* Control;
        QRect Geometry;
    } fixed[] = {
        {form.Image1, {0, 0, 392, 121}},      {form.Image2, {42, 192, 50, 16}},
        {form.Image3, {175, 192, 50, 16}},    {form.Image4, {308, 192, 50, 16}},
        {form.Label2, {42, 216, 50, 17}},     {form.Label3, {175, 216, 50, 12}},
        {form.Label4, {308, 216, 50, 12}},    {form.lblBody, {42, 240, 50, 12}},
        {form.lblMental, {175, 240, 50, 12}}, {form.lblIntel, {308, 240, 50, 12}},
        {form.btnReset, {168, 160, 64, 25}},  {form.btnLeft, {128, 160, 25, 25}},
        {form.btnRight, {248, 160, 25, 25}},
    };
    for (const auto& f : fixed)
        EXPECT_EQ(f.Control->geometry(), f.Geometry) << f.Control->objectName().toStdString();

    // The arrow and the date label take their size from their text and font. They are checked
    // against their size hint or by position only, and so are left out of the table of fixed
    // rectangles.
    EXPECT_EQ(form.Label5->pos(), QPoint(191, 128));
    EXPECT_EQ(form.Label5->size(), form.Label5->sizeHint());
    EXPECT_EQ(form.Label1->y(), 144);
}

TEST_F(MainWindowTest, TextsFontsColoursAndAlignments) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    const QString gothic = MsGothicFont().families().first();
    const QString pgothic = MsPGothicFont().families().first();
    const struct {
        QWidget* Control;
        // Empty where the text depends on the dates; the loop then skips the text comparison and
        // checks only the looks.
        QString Text;
        QString Family;
        Rgb Colour;
        // Used for labels only. The buttons carry an empty value that the loop does not read.
        Qt::Alignment Align;
    } controls[] = {
        {form.Label1, {}, pgothic, clBlack, Qt::AlignLeft | Qt::AlignTop},
        {form.Label2, QStringLiteral("身体"), gothic, clGreen, Qt::AlignHCenter | Qt::AlignTop},
        {form.Label3, QStringLiteral("感情"), gothic, clRed, Qt::AlignHCenter | Qt::AlignTop},
        {form.Label4, QStringLiteral("知性"), gothic, clBlue, Qt::AlignHCenter | Qt::AlignTop},
        {form.Label5, QStringLiteral("↑"), gothic, clBlack, Qt::AlignHCenter | Qt::AlignTop},
        {form.lblBody, {}, gothic, clGreen, Qt::AlignHCenter | Qt::AlignTop},
        {form.lblMental, {}, gothic, clRed, Qt::AlignHCenter | Qt::AlignTop},
        {form.lblIntel, {}, gothic, clBlue, Qt::AlignHCenter | Qt::AlignTop},
        {form.btnReset, QStringLiteral("今日に戻す"), pgothic, clBlack, {}},
        {form.btnLeft, QStringLiteral("<"), gothic, clBlack, {}},
        {form.btnRight, QStringLiteral(">"), gothic, clBlack, {}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Control->objectName().toStdString());
        EXPECT_EQ(c.Control->font().families().first(), c.Family);
        EXPECT_EQ(c.Control->font().pixelSize(), 12);
        const QColor colour(c.Colour.R, c.Colour.G, c.Colour.B);
        if (auto* label = qobject_cast<QLabel*>(c.Control)) {
            if (!c.Text.isEmpty()) {
                EXPECT_EQ(label->text(), c.Text);
            }
            EXPECT_EQ(label->alignment(), c.Align);
            // The active group is named explicitly, so the result does not depend on whether the
            // window has the focus when the test runs.
            EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), colour);
            EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
            // Qt fills a child label with its window colour only when this is on. Without it the
            // white in the palette would have no effect on screen.
            EXPECT_TRUE(label->autoFillBackground());
        } else {
            // A button's caption has the style's colour, which goes with its face (black in
            // the default palette).
            auto* button = qobject_cast<QPushButton*>(c.Control);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), c.Text);
            EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), colour);
            EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText),
                      QApplication::palette().color(QPalette::Active, QPalette::ButtonText));
        }
    }
    // The disabled "今日に戻す" is greyed like any disabled button.
    EXPECT_NE(form.btnReset->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QColor(Qt::black));
    // The window itself is white: a pixel of the client area away from every control.
    const QImage client = form.ClientArea->grab().toImage();
    // (10, 150) lies between the chart, which ends at row 120, and the buttons, which start at row
    // 160, well to the left of the centred date. (380, 265) is right of the last column of
    // controls and below the last row of labels.
    EXPECT_EQ(client.pixelColor(10, 150), QColor(Qt::white));
    EXPECT_EQ(client.pixelColor(380, 265), QColor(Qt::white));

    EXPECT_EQ(form.OpenDialog1.FileName, QStringLiteral("Birth.txt"));
    EXPECT_EQ(form.SaveDialog1.FileName, QStringLiteral("Birth.txt"));
}

// The caption's contrast with the face under it: the button drawn with and without its caption,
// the strongest contrast among the pixels where the two differ.
double CaptionContrast(QPushButton* button) {
    // Converts both grabs to one format, so the pixel values compare directly.
    const auto grab = [button] {
        return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage with = grab();
    const QString caption = button->text();
    // The caption is removed for the second grab and put back right after it, so the button leaves
    // this function with its own text. Its geometry is fixed, so both images have the same size.
    button->setText(QString());
    const QImage without = grab();
    button->setText(caption);
    // Equal colours have a contrast of 1, so a caption that cannot be seen at all returns 1.0 and
    // fails the caller's limit. The maximum is used because the smoothed edges of letters are
    // weaker than their strokes.
    double best = 1.0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, Contrast(with.pixelColor(x, y), without.pixelColor(x, y)));
    return best;
}

class ThemeTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The palette belongs to the whole application and would carry over into later tests, so it is
    // restored here, whatever the outcome of the test body.
    void TearDown() override {
        QApplication::setPalette(Before);
        MainWindowTest::TearDown();
    }
    // Initialised when the test object is constructed, before the body installs its theme, so it
    // holds the palette to return to.
    QPalette Before = QApplication::palette();
};

TEST_P(ThemeTest, ResetCaptionIsReadableAndTheClientAreaKeepsItsColours) {
    // Faces of the named colour with the opposite caption colour, as dark and high-contrast
    // themes have them.
    const QColor face(GetParam());
    // Installed before Start, so the window is created under the theme, as it would be on a
    // desktop already set to dark.
    QApplication::setPalette(ThemeOnFace(face));

    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    // The button starts disabled and greyed, which is meant to look weak. It is enabled so that
    // its normal caption is measured.
    form.btnReset->setEnabled(true);
    for (QPushButton* button : {form.btnReset, form.btnLeft, form.btnRight})
        EXPECT_GE(CaptionContrast(button), 4.5) << button->objectName().toStdString();
    // The client area stays white with the cycles' colours and black text on it.
    const QImage client = form.ClientArea->grab().toImage();
    EXPECT_EQ(client.pixelColor(10, 150), QColor(Qt::white));
    const struct {
        QLabel* Label;
        QColor Colour;
    } labels[] = {{form.Label1, Qt::black},
                  {form.Label5, Qt::black},
                  {form.Label2, QColor(0, 128, 0)},
                  {form.lblMental, QColor(255, 0, 0)},
                  {form.lblIntel, QColor(0, 0, 255)}};
    for (const auto& l : labels) {
        EXPECT_EQ(l.Label->palette().color(QPalette::Active, QPalette::WindowText), l.Colour)
            << l.Label->objectName().toStdString();
        EXPECT_EQ(l.Label->palette().color(QPalette::Window), QColor(Qt::white));
    }
}

// The suffix of a test name may hold only letters, digits and underscores, so the leading "#" of
// the colour is cut off.
INSTANTIATE_TEST_SUITE_P(Palettes, ThemeTest, ::testing::Values("#000000", "#353535", "#ffffff"),
                         [](const auto& test) { return std::string(test.param).substr(1); });

std::vector<QString> Captions(const QList<QAction*>& actions) {
    std::vector<QString> texts;
    // Separators become "-", which keeps their place in the list, so one comparison checks
    // captions, order and grouping.
    for (const QAction* a : actions)
        texts.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

TEST_F(MainWindowTest, MenuTree) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    EXPECT_EQ(form.menuBar(), form.MainMenu1);
    EXPECT_THAT(Captions(form.MainMenu1->actions()),
                ElementsAre(QStringLiteral("File(&F)"), QStringLiteral("日付変更(&E)"),
                            QStringLiteral("About(&A)")));
    // A menu appears in the bar through its menuAction, so comparing those pointers ties each
    // caption to the form's own member. About is a plain action with no menu, and choosing it acts
    // directly.
    EXPECT_EQ(form.MainMenu1->actions()[0], form.M_FILE->menuAction());
    EXPECT_EQ(form.MainMenu1->actions()[1], form.M_EDIT->menuAction());
    EXPECT_EQ(form.MainMenu1->actions()[2], form.M_Version);
    EXPECT_EQ(form.M_Version->menu(), nullptr);

    EXPECT_THAT(form.M_FILE->actions(), ElementsAre(form.M_F_SAVE, form.N1, form.M_F_EXIT));
    EXPECT_THAT(Captions(form.M_FILE->actions()),
                ElementsAre(QStringLiteral("変更した誕生日の保存"), QStringLiteral("-"),
                            QStringLiteral("Exit(&X)")));
    EXPECT_THAT(form.M_EDIT->actions(), ElementsAre(form.M_E_BCHG, form.M_E_BDEFA, form.M_E_SEP,
                                                    form.M_E_OCHG, form.M_E_ODEFA));
    EXPECT_THAT(Captions(form.M_EDIT->actions()),
                ElementsAre(QStringLiteral("誕生日の変更"), QStringLiteral("元に戻す"),
                            QStringLiteral("-"), QStringLiteral("対象日の変更"),
                            QStringLiteral("今日に戻す")));
    EXPECT_EQ(form.M_F_EXIT->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

TEST_F(MainWindowTest, FocusStartsOnTheLeftButtonAndFollowsTheTabOrder) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    form.activateWindow();
    // Focus is only reported for the active window, and activation arrives through the event loop,
    // so the test has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.btnLeft);
    EXPECT_EQ(form.btnLeft->nextInFocusChain(), form.btnRight);
    // The chain is a ring. The reset button comes last and leads back to the left button; being
    // disabled at start, it could not take the first focus.
    EXPECT_EQ(form.btnReset->nextInFocusChain(), form.btnLeft);
}

TEST_F(MainWindowTest, WindowIsCentredOnTheScreen) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    const QRect screen = ScreenRect();
    const QRect frame = form.frameGeometry();
    // One pixel of tolerance, because QRect::center() rounds and an odd remainder cannot be split
    // evenly. The frame is measured, so the title bar counts towards the centring.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
}

TEST_F(MainWindowTest, ExitAndAltF4CloseTheWindow) {
    WriteFile("1945 8 15 ");
    {
        TForm1& form = Start();
        form.M_F_EXIT->trigger();
        EXPECT_FALSE(form.isVisible());
    }
    {
        // A second window is started because the first was closed by the menu. It must be active,
        // since Qt matches a shortcut only in the active window.
        TForm1& form = Start();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
        EXPECT_FALSE(form.isVisible());
    }
}

// The window is offered maximise, minimise and close; its border cannot be dragged, so a size
// other than the maximised one is undone.
TEST_F(MainWindowTest, FrameOffersMaximiseAndUndoesOtherResizes) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    const Qt::WindowFlags flags = form.windowFlags();
    for (const Qt::WindowType box : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                     Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags & box) << box;
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    // A size range that holds a maximised window, starting at the designed one.
    const QSize designed = form.size();
    EXPECT_EQ(form.minimumSize(), designed);
    // The maximum exceeds the screen, so the limits alone do not hold the designed size: a
    // maximised window has to fit in the range. Other larger sizes are therefore undone by the
    // form itself.
    EXPECT_GT(form.maximumSize().width(), ScreenRect().width());
    EXPECT_GT(form.maximumSize().height(), ScreenRect().height());

    const QRect buttonPlace = form.btnRight->geometry();
    // Growth in both directions, growth by a single pixel, and a size below the minimum, which Qt
    // itself raises to the minimum.
    for (const QSize dragged : {QSize(designed.width() + 150, designed.height() + 40),
                                QSize(designed.width() + 1, designed.height()),
                                QSize(designed.width() - 20, designed.height() - 20)}) {
        form.resize(dragged);
        // Polls for up to two seconds, as the put-back may need turns of the event loop. The
        // controls are checked only once the size has settled.
        QTRY_COMPARE_WITH_TIMEOUT(form.size(), designed, 2000);
        EXPECT_EQ(form.ClientArea->size(), QSize(392, 275));
        EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 392, 121));
        EXPECT_EQ(form.btnRight->geometry(), buttonPlace);
    }
}

// A window manager that answers every put-back with a size of its own is asked again only a few
// times; the window then keeps what it gives.
TEST_F(MainWindowTest, PutBackOfADraggedSizeStopsWhenTheWindowManagerKeepsRefusing) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    const QSize designed = form.size();
    const QSize refused(designed.width() + 100, designed.height() + 50);
    struct Refuser : QObject {
        Refuser(TForm1& window, QSize own) : Window(window), Own(own) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Reacts only to a size other than its own, that is, to the form's put-back. Its own
            // resize passes uncounted, so each round adds exactly one.
            if (watched == &Window && event->type() == QEvent::Resize && Window.size() != Own) {
                ++PutBacks;
                // Deferred to the event loop, because the filter runs before the form has handled
                // this resize and a nested one would upset the order. The window is the timer's
                // context, so the call is dropped if the window is gone.
                QTimer::singleShot(0, &Window, [this] { Window.resize(Own); });
            }
            // Lets the event go on to the form, which must see the resize in order to react to it.
            return false;
        }
        TForm1& Window;
        QSize Own;
        int PutBacks = 0;
    } refuser(form, refused);
    form.installEventFilter(&refuser);
    form.resize(refused);
    // A fixed wait, not a poll: the test has to show that no fourth attempt follows, and polling
    // would end as soon as the third was seen.
    QTest::qWait(1500);
    form.removeEventFilter(&refuser);
    EXPECT_EQ(refuser.PutBacks, 3);
    EXPECT_EQ(form.size(), refused);
}

// Every pixel of a chart column's line is a day line, an axis or a curve, never the black field.
bool ColumnDrawnDown(const TBitmap& chart, int x) {
    // A single black pixel settles the answer, so a column between two day lines counts as not
    // drawn even where the axis and curves cross it.
    for (int y = 0; y < chart.Height(); ++y)
        if (chart.Pixel(x, y) == clBlack)
            return false;
    return true;
}

// Maximising widens the client area and the chart control; the chart is drawn again at once
// across the new width from the last refresh, with the date label and the marker over its middle,
// and nothing else moves. Restored, without a refresh, the window is again the picture it was.
TEST_F(MainWindowTest, MaximisedChartSpansTheWidthAndRestoresWhole) {
    WriteFile("1945 8 15 ");
    TForm1& form = Start();
    const QImage windowBefore = form.grab().toImage();
    // A copy, because the control's own bitmap is replaced or redrawn when the window is
    // maximised.
    const TBitmap chartBefore = *form.Image1->Picture().Image();
    const QString dateBefore = form.Label1->text();
    // The marker stands over the target column, 196, as designed: 191 for its 12-pixel arrow.
    const int markerOffset = 196 - form.Label5->x();
    std::vector<std::pair<QWidget*, QRect>> places;
    // Collects every control that must stay put. The chart, the date and the marker are left out
    // because they follow the width.
    for (QWidget* control : form.ClientArea->findChildren<QWidget*>())
        if (control != form.Image1 && control != form.Label1 && control != form.Label5)
            places.emplace_back(control, control->geometry());

    form.showMaximized();
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    // The state flag can change before the new size reaches the layout, so the width is awaited
    // separately. Only then is it read, as it depends on the screen.
    QTRY_VERIFY(form.ClientArea->width() > 392);
    const int W = form.ClientArea->width();
    const int H = 121;
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, W, H));
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    // Maximising is not resizing: it stays.
    QTest::qWait(400);
    EXPECT_EQ(form.ClientArea->width(), W);

    constexpr std::int32_t kDayCount = 19997;
    // Used before and after a refresh. A failed assertion inside returns from the lambda only, so
    // the test goes on to its next step.
    const auto expectWideChart = [&](const char* when) {
        SCOPED_TRACE(when);
        const TBitmap& wide = *form.Image1->Picture().Image();
        ASSERT_EQ(wide.Width(), W);
        ASSERT_EQ(wide.Height(), H);
        for (int i = 0; i < kChartIntervals; ++i) {
            // Multiplies before dividing, so the rounding does not add up: at a width of 1366,
            // column 19 is at 25954 / 20 = 1297, whereas 19 * (1366 / 20) would give 1292.
            const int x = (i * W) / 20;
            SCOPED_TRACE("column " + std::to_string(i) + " at x " + std::to_string(x));
            EXPECT_TRUE(ColumnDrawnDown(wide, x));
            EXPECT_FALSE(ColumnDrawnDown(wide, x + 1)); // the field between two day lines
            // Each vertex has its cycle's colour, or that of a cycle drawn over it later.
            for (std::size_t c = 0; c < Cycles.size(); ++c) {
                // Column 0 lies 10 days before the target, so i = 10 gives the day count itself,
                // 19997.
                const int y = RowY(CyclePhase(kDayCount - 10 + i, Cycles[c].Period), H);
                // Row H is one past the last row of the bitmap, so a vertex there has no pixel to
                // read.
                if (y >= H)
                    continue;
                const Rgb at = wide.Pixel(x, y);
                bool ownOrLater = false;
                // A later curve may cover this vertex where they meet. The first cycle may thus
                // show any of the colours, but the last one only its own.
                for (std::size_t later = c; later < Cycles.size(); ++later)
                    ownOrLater = ownOrLater || at == Cycles[later].Colour;
                EXPECT_TRUE(ownOrLater) << "cycle " << Cycles[c].Period << " row " << y;
            }
        }
        EXPECT_TRUE(SamePixels(wide, ChartOf(kDayCount, {0, 1, 2}, W, H)));
        const QImage shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(W, H));
        EXPECT_EQ(shown.pixel(W / 2, 0), ToPixel(clWhite)); // the target line, at the new middle
        EXPECT_EQ(shown.pixel(W - 1, H / 2), ToPixel(clWhite));
        EXPECT_EQ(form.Label1->text(), dateBefore);
        EXPECT_EQ(form.Label1->x(), (W - form.Label1->width()) / 2);
        // The marker keeps its designed distance from the target column. With an offset of 5 and a
        // client width of 1000 it must stand at x = 495.
        EXPECT_EQ(form.Label5->x() + markerOffset, W / 2) << "the marker under the target line";
    };
    // At once, from the last refresh.
    expectWideChart("maximised");
    // A day forward and back: the refresh of 15 May 2000 at the new width, the same picture.
    form.btnRight->click();
    form.btnLeft->click();
    ASSERT_EQ(form.Label1->text(), QStringLiteral("2000/05/15"));
    expectWideChart("after a refresh");

    // Restored without a refresh: the designed chart, the date in view and centred.
    form.showNormal();
    QTRY_VERIFY(!(form.windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(form.ClientArea->size(), QSize(392, 275));
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 392, 121));
    // No ShowRhythms call precedes this, so the form itself must redraw at the designed width from
    // the dates of its last refresh.
    EXPECT_TRUE(SamePixels(*form.Image1->Picture().Image(), chartBefore));
    EXPECT_TRUE(form.ClientArea->rect().contains(form.Label1->geometry()));
    EXPECT_EQ(form.Label1->x(), (392 - form.Label1->width()) / 2);
    // The whole window is compared, including the greyed reset button, so returning to today by
    // stepping must have disabled it again.
    EXPECT_EQ(form.grab().toImage(), windowBefore);
}

} // namespace
