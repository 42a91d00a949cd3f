#include "Unit1.h"

#include "About.h"
#include "Announcer.h"
#include "Application.h"
#include "BirthFile.h"
#include "Chart.h"
#include "DateFormat.h"
#include "DesignScale.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "Placement.h"
#include "QtText.h"
#include "Texts.h"
#include "Unit3.h"
#include "WindowKinds.h"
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
    return {c.R, c.G, c.B};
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
    BindCycleRows();
    ApplyFontsAndColours();

    // A font whose lines are taller or shorter than the design's moves and sizes everything
    // in proportion. A border that cannot be dragged: the window keeps the client area's size
    // under the menu bar but when maximised, which widens the client area and the chart with it
    // and moves no control.
    const FontScale scale = ScaleToFont(ClientArea, {kClientWidth, kClientHeight});
    DateLabelTop = ScaledToFont(kDateLabelTop, scale.TextHeight);
    ClientArea->setMinimumSize(scale.Size);
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    layout()->activate();
    resize(minimumSize());
    Image1->AlignTop();
    SetMainWindowFrame(this);

    Label1->adjustSize();
    Label5->adjustSize();
    MarkerOffset = Image1->width() / 2 - Label5->x();
    ConnectHandlers();
    BindOutlook();
    FollowChartSize();
    // Enter clicks the focused button, as Space does.
    for (QPushButton* button : {btnReset, btnLeft, btnRight})
        button->setAutoDefault(true);
    // Screen readers announce each swatch as its cycle's name.
    for (const TCycleRow& row : CycleRows)
        row.Swatch->setAccessibleName(ToQString(row.Cycle->Name));
    Announcer = new TAnnouncer(this);

    Guard([this] { FormCreate(this); });
}

void TForm1::BindCycleRows() {
    TImage* const swatches[] = {Image2, Image3, Image4};
    QLabel* const names[] = {Label2, Label3, Label4};
    for (std::size_t i = 0; i < Cycles.size(); ++i) {
        const TCycle& cycle = Cycles[i];
        CycleRows[i] = {&cycle, swatches[i], names[i],
                        findChild<QLabel*>(ToQString(cycle.StatusLabel))};
        Q_ASSERT(CycleRows[i].Status != nullptr);
    }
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
    // The buttons keep the style's face and caption colours, which are chosen to go together in
    // every theme; only the labels, which sit on the white client area, get fixed colours.
    SetTextColour(Label1, QPalette::WindowText, clBlack);

    for (const TCycleRow& row : CycleRows) {
        SetTextColour(row.Name, QPalette::WindowText, row.Cycle->Colour);
        SetTextColour(row.Status, QPalette::WindowText, row.Cycle->Colour);
    }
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

void TForm1::FormCreate(QObject* /*Sender*/) {
    SetShortDateFormat(QStringLiteral("yyyy/mm/dd"));
    ReadBirthFile(OpenDialog1.FileName.toLocal8Bit().toStdString(),
                  [](const std::string& text) { ::ShowMessage(text); });
    TargetDate.SetToday();
    for (const TCycleRow& row : CycleRows)
        DrawLegendLine(row.Swatch->Canvas(), row.Swatch->DeviceWidth(), row.Swatch->DeviceHeight(),
                       row.Cycle->Colour);
    ShowRhythms();
}

void TForm1::FollowChartSize() {
    // On a screen of another ratio the pictures are drawn again as they were: the swatches, and
    // the chart of the last refresh (its day count), with nothing recomputed.
    for (const TCycleRow& row : CycleRows)
        connect(row.Swatch, &TImage::DevicePixelRatioChanged, this, [row] {
            DrawLegendLine(row.Swatch->Canvas(), row.Swatch->DeviceWidth(),
                           row.Swatch->DeviceHeight(), row.Cycle->Colour);
        });
    connect(Image1, &TImage::DevicePixelRatioChanged, this, [this] { FitToChart(); });
    connect(Image1, &TImage::Resized, this, [this] { FitToChart(); });
}

void TForm1::FitToChart() {
    // Maximised or restored, the window shows the last refresh across the chart's new width;
    // nothing is recomputed and no text changes.
    if (!LastRefresh)
        return;
    DrawGrid();
    for (const TCycleRow& row : CycleRows)
        DrawCurve(row.Cycle->Period, row.Cycle->Colour);
    PlaceOverChart();
    PlaceColumnTips(*LastRefresh, Image1->width());
    ShowColumnTips(*LastRefresh);
    Image1->update();
}

void TForm1::PlaceOverChart() {
    Label1->move(CentredLeft(Image1->width(), Label1->width()), DateLabelTop);
    Label5->move(Image1->width() / 2 - MarkerOffset, Label5->y());
}

void TForm1::ShowRhythms() {
    setWindowTitle(ToQString(MainCaption(BirthDate)));
    // A target date that is no calendar date stops here, the caption already written.
    const TRefresh refresh = MakeRefresh(BirthDate, TargetDate, Image1->width());

    Label1->setText(ToQString(refresh.DateLabel));
    Label1->adjustSize();
    PlaceOverChart();

    DrawGrid();
    RefreshDayCount = refresh.DayCount;

    for (std::size_t c = 0; c < CycleRows.size(); ++c)
        CycleRows[c].Status->setText(ToQString(refresh.Status[c]));
    for (const TCycleRow& row : CycleRows)
        DrawCurve(row.Cycle->Period, row.Cycle->Colour);
    ShowOutlook(refresh);
    LastRefresh = refresh;
    Image1->update();
}

void TForm1::DrawGrid() {
    // The chart is drawn whole here, so its bitmap takes the chart's present size: the full
    // width of a maximised window, the designed one again once restored.
    ::DrawGrid(Image1->SizedCanvas(), Image1->DeviceWidth(), Image1->DeviceHeight());
}

void TForm1::DrawCurve(int period, Rgb colour) {
    ::DrawCurve(Image1->Canvas(), Image1->DeviceWidth(), Image1->DeviceHeight(), RefreshDayCount,
                period, colour);
}

void TForm1::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && CentreFirstTime(this, ScreenRect(), this))
        btnLeft->setFocus();
    QMainWindow::showEvent(event);
}

TCommands TForm1::Commands() {
    return {*this, frmYMDChange};
}

void TForm1::M_F_EXITClick(QObject* /*Sender*/) {
    Commands().Exit();
}

void TForm1::M_E_BCHGClick(QObject* /*Sender*/) {
    Commands().ChangeBirthDate();
}

void TForm1::M_F_SAVEClick(QObject* /*Sender*/) {
    Commands().SaveBirthDate(SaveDialog1.FileName.toLocal8Bit().toStdString());
}

void TForm1::M_E_BDEFAClick(QObject* /*Sender*/) {
    Commands().UndoBirthDate();
}

void TForm1::M_E_OCHGClick(QObject* /*Sender*/) {
    Commands().ChangeTargetDate();
}

void TForm1::M_E_ODEFAClick(QObject* /*Sender*/) {
    Commands().TargetToday();
}

void TForm1::btnLeftClick(QObject* /*Sender*/) {
    Commands().StepTargetDate(-1);
}

void TForm1::btnRightClick(QObject* /*Sender*/) {
    Commands().StepTargetDate(+1);
}

void TForm1::M_VersionClick(QObject* /*Sender*/) {
    Commands().ShowAbout();
}

void TForm1::ShowMessage(std::string_view text) {
    ::ShowMessage(ToQString(text));
}

void TForm1::Beep() {
    MessageBeep();
}

void TForm1::SetSavePair(bool enabled) {
    M_F_SAVE->setEnabled(enabled);
    M_E_BDEFA->setEnabled(enabled);
}

void TForm1::SetResetPair(bool enabled) {
    M_E_ODEFA->setEnabled(enabled);
    btnReset->setEnabled(enabled);
}

void TForm1::ShowAbout() {
    AboutBox->ShowModeless();
}

void TForm1::CloseMain() {
    close();
}
