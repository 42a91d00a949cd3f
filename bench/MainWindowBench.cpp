// The main window's refresh, offscreen, beside a floor: the same caption, labels and chart
// produced the plain Qt way, straight into a QImage with QPainter.
#include "Application.h"
#include "DateFormat.h"
#include "Fonts.h"
#include "Unit1.h"
#include "YMD.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// One application object for the whole benchmark run, offscreen, never destroyed: tearing
// Qt down during static destruction is not worth the trouble in a benchmark.
void EnsureApplication() {
    // The static's initialiser runs on the first call only, so each benchmark can call this at its
    // start and they all share one application object.
    static TApplication* app = [] {
        // Qt picks its platform plugin while the application object is constructed, so this must
        // come before the constructor call; it also overrides a value set in the environment.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform warns at every fixed-size window; keep the report readable.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // Static because Qt's application object goes on referring to argc and argv after its
        // constructor returns; locals of this lambda would be gone by then.
        static int argc = 1;
        static char name[] = "quib_bench";
        static char* argv[] = {name, nullptr};
        auto* a = new TApplication(argc, argv);
        a->SetTitle(QStringLiteral("Quib"));
        TApplication::SetBoxInterceptor([](const ShownBox&) {});
        return a;
    }();
    (void)app;
}

// The main window built as at start-up, from a birth date file of 1945-08-15.
std::unique_ptr<TForm1> MakeForm() {
    EnsureApplication();
    // Removed with its contents on return, so the working directory has to be switched back before
    // then. The form is constructed in between because the file is named by a relative path.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        // The inner scope destroys the QFile, which flushes and closes it, so the text is on disk
        // before the form is constructed.
        QFile file(QStringLiteral("Birth.txt"));
        if (file.open(QIODevice::WriteOnly))
            file.write("1945 8 15 ");
    }
    auto form = std::make_unique<TForm1>();
    QDir::setCurrent(previous);
    form->show();
    QCoreApplication::processEvents();
    return form;
}

// arg 0: the refresh alone; arg 1: the refresh and a synchronous repaint of the window.
void BM_MainWindowRefresh(benchmark::State& state) {
    const auto form = MakeForm();
    // make bench runs this again at device pixel ratios 2 and 3 (QT_SCALE_FACTOR).
    state.SetLabel("device pixel ratio " +
                   QString::number(form->devicePixelRatioF()).toStdString());
    const bool paint = state.range(0) != 0;
    // Two dates take turns (15, 16, 15, ...), so no refresh is handed the date that the one before
    // it had.
    const std::array<std::uint16_t, 2> days{15, 16};
    std::size_t n = 0;
    for (auto _ : state) {
        // ShowRhythms takes no argument; the new date reaches it through this global, which must
        // be set first.
        TargetDate.SetDate(2000, 5, days[n++ % 2]);
        form->ShowRhythms();
        if (paint)
            form->repaint();
    }
}
BENCHMARK(BM_MainWindowRefresh)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Paints by copying a ready picture: FloorWindow::Refresh draws into Image, and paintEvent puts it
// on the widget unscaled.
class FloorChart : public QWidget {
public:
    using QWidget::QWidget;
    QImage Image{392, 121, QImage::Format_RGB32};

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, Image); }
};

class FloorWindow : public QMainWindow {
public:
    FloorWindow() {
        auto* client = new QWidget(this);
        client->setFixedSize(392, 275);
        client->setFont(MsGothicFont());
        setCentralWidget(client);
        Chart = new FloorChart(client);
        Chart->setGeometry(0, 0, 392, 121);
        Date = new QLabel(client);
        Date->setFont(MsPGothicFont());
        for (std::size_t i = 0; i < Status.size(); ++i) {
            Status[i] = new QLabel(client);
            // The three labels start at x = 42, 175 and 308.
            Status[i]->setGeometry(42 + 133 * static_cast<int>(i), 240, 50, 12);
        }
    }

    void Refresh(QDate birth, QDate target) {
        setWindowTitle(QStringLiteral("Quib - 誕生日%1年%2月%3日")
                           .arg(birth.year())
                           .arg(birth.month())
                           .arg(birth.day()));
        Date->setText(target.toString(QStringLiteral("yyyy/MM/dd")));
        // The label must take its new text's size first, since the centring on the next line uses
        // its width: 60 pixels wide gives x = 166.
        Date->adjustSize();
        Date->move((392 - Date->width()) / 2, 144);

        const int days = static_cast<int>(birth.daysTo(target));
        const int periods[] = {23, 28, 33};
        const QColor colours[] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
        // Sine of the position within the cycle. For 1945-08-15 to 2000-05-15, n is 19997: the
        // remainders for 23, 28 and 33 are 10, 5 and 32, so the first two are positive and the
        // third is negative. A remainder of 0 gives exactly 0, which counts as 不調 below.
        const auto phase = [](int n, int p) {
            return std::sin(2.0 * std::numbers::pi * (n % p) / p);
        };
        for (std::size_t c = 0; c < 3; ++c)
            Status[c]->setText(phase(days, periods[c]) > 0 ? QStringLiteral("好調")
                                                           : QStringLiteral("不調"));

        QImage& img = Chart->Image;
        img.fill(Qt::black);
        QPainter p(&img);
        const int W = img.width();
        const int H = img.height();
        p.setPen(QColor(192, 192, 192));
        for (int i = 0; i <= 20; ++i)
            p.drawLine(i * W / 20, 0, i * W / 20, H);
        p.setPen(Qt::white);
        p.drawLine(0, H / 2, W, H / 2);
        p.drawLine(W / 2, 0, W / 2, H);
        // Each curve has 21 points, from ten days before the target to ten days after; i = 10 is
        // the target itself and falls on the white centre line at x = 196. A phase of 1 maps to y
        // = 0 and a phase of 0 to y = 60.
        for (std::size_t c = 0; c < 3; ++c) {
            QPolygon curve;
            for (int i = 0; i <= 20; ++i)
                curve << QPoint(
                    i * W / 20,
                    static_cast<int>(H * 0.5 - phase(days - 10 + i, periods[c]) * H * 0.5));
            p.setPen(colours[c]);
            p.drawPolyline(curve);
        }
        // Only schedules a paint; the painter on Image is finished by the time one runs.
        Chart->update();
    }

private:
    // Raw pointers without a delete: the widgets belong to their Qt parent, client, which goes
    // with the window.
    FloorChart* Chart = nullptr;
    QLabel* Date = nullptr;
    std::array<QLabel*, 3> Status{};
};

void BM_MainWindowRefreshFloor(benchmark::State& state) {
    EnsureApplication();
    FloorWindow window;
    window.show();
    QCoreApplication::processEvents();
    const bool paint = state.range(0) != 0;
    const QDate birth(1945, 8, 15);
    const std::array<QDate, 2> targets{QDate(2000, 5, 15), QDate(2000, 5, 16)};
    std::size_t n = 0;
    for (auto _ : state) {
        window.Refresh(birth, targets[n++ % 2]);
        if (paint)
            window.repaint();
    }
}
BENCHMARK(BM_MainWindowRefreshFloor)
    ->ArgName("paint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
