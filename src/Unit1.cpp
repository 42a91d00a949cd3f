#include "Unit1.h"

#include "Application.h"
#include "BirthFile.h"
#include "Chart.h"
#include "DateFormat.h"
#include "Fonts.h"
#include "YMD.h"

#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

TForm1* Form1 = nullptr;

namespace {
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 275;
constexpr int kDateLabelTop = 144;

QColor ToQColor(Rgb c) {
    return QColor(c.R, c.G, c.B);
}

// A disabled control keeps the style's greyed text.
void SetTextColour(QWidget* control, QPalette::ColorRole role, Rgb colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Active, role, ToQColor(colour));
    palette.setColor(QPalette::Inactive, role, ToQColor(colour));
    control->setPalette(palette);
}
} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    ApplyFontsAndColours();

    // A fixed border: the client area keeps its designed size under the menu bar.
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Label1->adjustSize();
    Label5->adjustSize();
    ConnectHandlers();

    Guard([this] { FormCreate(this); });
}

void TForm1::ApplyFontsAndColours() {
    QPalette client = ClientArea->palette();
    client.setColor(QPalette::Window, ToQColor(clWhite));
    client.setColor(QPalette::WindowText, Qt::black);
    ClientArea->setPalette(client);
    ClientArea->setAutoFillBackground(true);
    ClientArea->setFont(MsGothicFont());

    Label1->setFont(MsPGothicFont());
    btnReset->setFont(MsPGothicFont());
    SetTextColour(btnReset, QPalette::ButtonText, clBlack);
    SetTextColour(Label1, QPalette::WindowText, clBlack);

    const struct {
        QLabel* Label;
        Rgb Colour;
    } coloured[] = {{Label2, clGreen},  {Label3, clRed},    {Label4, clBlue},
                    {lblBody, clGreen}, {lblMental, clRed}, {lblIntel, clBlue}};
    for (const auto& c : coloured)
        SetTextColour(c.Label, QPalette::WindowText, c.Colour);
}

void TForm1::ConnectHandlers() {
    connect(M_F_SAVE, &QAction::triggered, this, Guarded([this] { M_F_SAVEClick(M_F_SAVE); }));
    connect(M_F_EXIT, &QAction::triggered, this, Guarded([this] { M_F_EXITClick(M_F_EXIT); }));
    connect(M_E_BCHG, &QAction::triggered, this, Guarded([this] { M_E_BCHGClick(M_E_BCHG); }));
    connect(M_E_BDEFA, &QAction::triggered, this, Guarded([this] { M_E_BDEFAClick(M_E_BDEFA); }));
    connect(M_E_OCHG, &QAction::triggered, this, Guarded([this] { M_E_OCHGClick(M_E_OCHG); }));
    connect(M_E_ODEFA, &QAction::triggered, this, Guarded([this] { M_E_ODEFAClick(M_E_ODEFA); }));
    connect(M_Version, &QAction::triggered, this, Guarded([this] { M_VersionClick(M_Version); }));
    connect(btnReset, &QPushButton::clicked, this, Guarded([this] { M_E_ODEFAClick(btnReset); }));
    connect(btnLeft, &QPushButton::clicked, this, Guarded([this] { btnLeftClick(btnLeft); }));
    connect(btnRight, &QPushButton::clicked, this, Guarded([this] { btnRightClick(btnRight); }));
}

int TForm1::ClientWidth() const {
    return ClientArea->width();
}

void TForm1::FormCreate(QObject*) {
    SetShortDateFormat(QStringLiteral("yyyy/mm/dd"));
    ReadBirthFile(OpenDialog1.FileName.toLocal8Bit().toStdString(),
                  [](const std::string& text) { ShowMessage(text); });
    TargetDate.SetToday();
    DrawLegendLine(Image2->Canvas(), Image2->width(), Image2->height(), clGreen);
    DrawLegendLine(Image3->Canvas(), Image3->width(), Image3->height(), clRed);
    DrawLegendLine(Image4->Canvas(), Image4->width(), Image4->height(), clBlue);
    ShowRhythms();
}

void TForm1::ShowRhythms() {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    BirthDate.GetDate(year, month, day);
    setWindowTitle(QStringLiteral("Quib - 誕生日%1年%2月%3日").arg(year).arg(month).arg(day));

    Label1->setText(DateToStr(TargetDate.AsDateTime()));
    Label1->adjustSize();
    Label1->move((ClientWidth() - Label1->width()) / 2, kDateLabelTop);

    DrawGrid();
    RefreshDayCount = DayCount();

    QLabel* const statusLabels[] = {lblBody, lblMental, lblIntel};
    for (std::size_t i = 0; i < Cycles.size(); ++i) {
        const std::string_view status = CycleStatus(RefreshDayCount, Cycles[i]);
        statusLabels[i]->setText(
            QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size())));
    }
    for (const TCycle& cycle : Cycles)
        DrawCurve(cycle.Period, cycle.Colour);

    Image1->update();
}

void TForm1::DrawGrid() {
    ::DrawGrid(Image1->Canvas(), Image1->width(), Image1->height());
}

void TForm1::DrawCurve(int period, Rgb colour) {
    ::DrawCurve(Image1->Canvas(), Image1->width(), Image1->height(), RefreshDayCount, period,
                colour);
}

void TForm1::showEvent(QShowEvent* event) {
    if (!Placed && !event->spontaneous()) {
        Placed = true;
        move(CentredPosition(WindowOuterSize(this), ScreenRect()));
        btnLeft->setFocus();
    }
    QMainWindow::showEvent(event);
}

void TForm1::M_F_EXITClick(QObject*) {
    close();
}

void TForm1::M_E_BCHGClick(QObject*) {}

void TForm1::M_F_SAVEClick(QObject*) {}

void TForm1::M_E_BDEFAClick(QObject*) {}

void TForm1::M_E_OCHGClick(QObject*) {}

void TForm1::M_E_ODEFAClick(QObject*) {}

void TForm1::btnLeftClick(QObject*) {}

void TForm1::btnRightClick(QObject*) {}

void TForm1::M_VersionClick(QObject*) {}
