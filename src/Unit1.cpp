#include "Unit1.h"

#include "About.h"
#include "Announcer.h"
#include "Application.h"
#include "BirthFile.h"
#include "Chart.h"
#include "DateFormat.h"
#include "DesignScale.h"
#include "Fonts.h"
#include "Outlook.h"
#include "Placement.h"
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
// The range the date dialog offers: birth dates from 1899-01-01, target dates up to 2200-12-31.
constexpr TYMD kEarliestBirthDate{1899, 1, 1};
constexpr TYMD kLatestTargetDate{2200, 12, 31};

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
    ConnectHandlers();
    BindOutlook();
    FollowDevicePixelRatio();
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
                  [](const std::string& text) { ShowMessage(text); });
    TargetDate.SetToday();
    for (const TCycleRow& row : CycleRows)
        DrawLegendLine(row.Swatch->Canvas(), row.Swatch->DeviceWidth(), row.Swatch->DeviceHeight(),
                       row.Cycle->Colour);
    ShowRhythms();
}

void TForm1::FollowDevicePixelRatio() {
    // On a screen of another ratio the pictures are drawn again as they were: the swatches, and
    // the chart of the last refresh (its day count), with nothing recomputed.
    for (const TCycleRow& row : CycleRows)
        connect(row.Swatch, &TImage::DevicePixelRatioChanged, this, [row] {
            DrawLegendLine(row.Swatch->Canvas(), row.Swatch->DeviceWidth(),
                           row.Swatch->DeviceHeight(), row.Cycle->Colour);
        });
    connect(Image1, &TImage::DevicePixelRatioChanged, this, [this] {
        DrawGrid();
        for (const TCycleRow& row : CycleRows)
            DrawCurve(row.Cycle->Period, row.Cycle->Colour);
    });
}

void TForm1::ShowRhythms() {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    BirthDate.GetDate(year, month, day);
    const QString birth = QStringLiteral("誕生日%1年%2月%3日").arg(year).arg(month).arg(day);
    setWindowTitle(QStringLiteral("Quib - ") + birth);

    Label1->setText(DateToStr(TargetDate.AsDateTime()));
    Label1->adjustSize();
    Label1->move((ClientWidth() - Label1->width()) / 2, DateLabelTop);

    DrawGrid();
    RefreshDayCount = DayCount();

    for (const TCycleRow& row : CycleRows)
        row.Status->setText(ToQString(CycleStatus(RefreshDayCount, *row.Cycle)));
    for (const TCycleRow& row : CycleRows)
        DrawCurve(row.Cycle->Period, row.Cycle->Colour);
    ShowOutlook(birth);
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

void TForm1::M_F_EXITClick(QObject* /*Sender*/) {
    close();
}

void TForm1::M_E_BCHGClick(QObject* /*Sender*/) {
    frmYMDChange->setWindowTitle(QStringLiteral("誕生日の変更"));
    const TDateTime initial = BirthDate.AsDateTime();
    // Yesterday at the current time of day: the year spinner stops at yesterday's year.
    frmYMDChange->Setup(kEarliestBirthDate.AsDateTime(), Now() - 1.0, initial);
    frmYMDChange->ShowModal();

    const TDateTime picked = PickedDate.AsDateTime();
    if (picked == initial)
        return;
    // Now() carries the time of day, so today is accepted and tomorrow is not.
    if (picked < Now()) {
        BirthDate = PickedDate;
        ShowRhythms();
        M_F_SAVE->setEnabled(true);
        M_E_BDEFA->setEnabled(true);
    } else {
        MessageBeep();
        ShowMessage(QStringLiteral("誕生日が矛盾してます．"));
    }
}

void TForm1::M_F_SAVEClick(QObject* /*Sender*/) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    BirthDate.GetDate(year, month, day);
    // Save and undo stay available after a failed write, so the user can retry or undo.
    if (!WriteBirthFile(SaveDialog1.FileName.toLocal8Bit().toStdString(), year, month, day)) {
        MessageBeep();
        ShowMessage(QStringLiteral("Birth.txt を保存できませんでした．"));
        return;
    }
    SavedBirthDate.SetDate(year, month, day);
    M_F_SAVE->setEnabled(false);
    M_E_BDEFA->setEnabled(false);
}

void TForm1::M_E_BDEFAClick(QObject* /*Sender*/) {
    BirthDate = SavedBirthDate;
    ShowRhythms();
    M_E_BDEFA->setEnabled(false);
    M_F_SAVE->setEnabled(false);
}

void TForm1::M_E_OCHGClick(QObject* /*Sender*/) {
    frmYMDChange->setWindowTitle(QStringLiteral("対象日の変更"));
    const TDateTime initial = TargetDate.AsDateTime();
    frmYMDChange->Setup(BirthDate.AsDateTime(), kLatestTargetDate.AsDateTime(), initial);
    frmYMDChange->ShowModal();

    const TDateTime picked = PickedDate.AsDateTime();
    if (picked == initial)
        return;
    if (picked > BirthDate.AsDateTime()) {
        TargetDate = PickedDate;
        ShowRhythms();
        // Also when the accepted date is today.
        M_E_ODEFA->setEnabled(true);
        btnReset->setEnabled(true);
    } else {
        MessageBeep();
        ShowMessage(QStringLiteral("対象日が矛盾してます．"));
    }
}

void TForm1::M_E_ODEFAClick(QObject* /*Sender*/) {
    TargetDate.SetToday();
    ShowRhythms();
    M_E_ODEFA->setEnabled(false);
    btnReset->setEnabled(false);
}

void TForm1::StepTargetDate(TDateTime step) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DecodeDate(TargetDate.AsDateTime() + step, year, month, day);
    std::uint16_t thisYear = 0;
    std::uint16_t thisMonth = 0;
    std::uint16_t today = 0;
    DecodeDate(Now(), thisYear, thisMonth, today);
    TargetDate.SetDate(year, month, day);

    const bool onToday = year == thisYear && month == thisMonth && day == today;
    btnReset->setEnabled(!onToday);
    M_E_ODEFA->setEnabled(!onToday);
    ShowRhythms();
}

void TForm1::btnLeftClick(QObject* /*Sender*/) {
    StepTargetDate(-1.0);
}

void TForm1::btnRightClick(QObject* /*Sender*/) {
    StepTargetDate(1.0);
}

void TForm1::M_VersionClick(QObject* /*Sender*/) {
    AboutBox->ShowModeless();
}
