#pragma once
// The main window: the chart of the three cycles around the target date, the date label,
// the status words, the day-step buttons and the menu.
#include "Commands.h"
#include "DateUtils.h"
#include "Refresh.h"
#include "Rhythm.h"
#include "ui_Unit1.h"

// Also reached through the form's generated header, which may not exist yet when moc reads
// this one; named here so that moc's output is the same in every build.
#include <QLabel>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QShowEvent;
class TAnnouncer;
class TImage;
class TImageInput;

// The controls that show one cycle of the table: its legend swatch, its name and its status word.
struct TCycleRow {
    const TCycle* Cycle = nullptr;
    TImage* Swatch = nullptr;
    QLabel* Name = nullptr;
    QLabel* Status = nullptr;
};

// A file dialog that is never shown and only carries the name of a file.
struct TFileNameHolder {
    QString FileName;
};

class TForm1 : public QMainWindow, public Ui_TForm1, public TMainFace {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Where the birth date is read from and saved to, relative to the current directory.
    TFileNameHolder OpenDialog1{QStringLiteral("Birth.txt")};
    TFileNameHolder SaveDialog1{QStringLiteral("Birth.txt")};

    // Runs once while the window is built, before it is first shown.
    void FormCreate(QObject* Sender);
    void M_F_EXITClick(QObject* Sender);
    void M_E_BCHGClick(QObject* Sender);
    void M_F_SAVEClick(QObject* Sender);
    void M_E_BDEFAClick(QObject* Sender);
    void M_E_OCHGClick(QObject* Sender);
    void M_E_ODEFAClick(QObject* Sender);
    void btnLeftClick(QObject* Sender);
    void btnRightClick(QObject* Sender);
    void M_VersionClick(QObject* Sender);

    // Brings caption, date label, status words and chart up to date from the date slots.
    void ShowRhythms() override;
    // Clears the chart to black and draws the day lines, the axis and the target line.
    void DrawGrid();
    // One cycle's curve over the 21 days around the target, from the refresh's day count.
    void DrawCurve(int period, Rgb colour);

    int ClientWidth() const;

    // Around the chart: its tooltips and context menu, the wheel, and the copy command (Ctrl+C
    // and the menu's only item). Unit1Outlook.cpp.
    TImageInput* Image1Input = nullptr;
    QAction* P_COPY = nullptr;
    void P_COPYClick(QObject* Sender);
    // Each notch up is "<", each notch down ">".
    void Image1WheelNotches(int notches);

    // What the commands ask of the window.
    void ShowMessage(std::string_view text) override;
    void Beep() override;
    void SetSavePair(bool enabled) override;
    void SetResetPair(bool enabled) override;
    void ShowAbout() override;
    void CloseMain() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BindCycleRows();
    void ApplyFontsAndColours();
    void ConnectHandlers();
    // The chart drawn again whenever its size changes (maximised, restored, another screen's
    // ratio) from the last refresh, with the date label and the marker over its centre.
    void FollowChartSize();
    void FitToChart();
    // Where the date label and the marker go for the chart's present width.
    void PlaceOverChart();
    // The commands' rules, with this window and the date dialog as their face.
    TCommands Commands();
    void BindOutlook();
    // What the refresh has just shown, told beyond the labels and the chart: the chart's
    // description, the tooltips, the copy text, and the day and status words spoken to screen
    // readers (the birth date first when it is not the one last told).
    void ShowOutlook(const TRefresh& refresh);
    void ShowColumnTips(const TRefresh& refresh);

    // One row per cycle, in the table's order, which is also the order of drawing.
    std::array<TCycleRow, Cycles.size()> CycleRows{};
    std::int32_t RefreshDayCount = 0;
    // What the last refresh showed, kept for a chart of another size; none before the first.
    std::optional<TRefresh> LastRefresh;
    // How far left of the chart's middle the marker "↑" stands, as designed.
    int MarkerOffset = 0;
    QString OutlookText;
    // Speaks each refresh's day and status words to screen readers.
    TAnnouncer* Announcer = nullptr;
    TAnnouncements Announcements;
    // The date label's top, for the window font's text height.
    int DateLabelTop = 0;
};

extern TForm1* Form1;
