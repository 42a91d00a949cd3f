#pragma once
// The main window: the chart of the three cycles around the target date, the date label, the
// status words, the day-step buttons and the menu.
#include "Commands.h"
#include "Controls.h"
#include "Fonts.h"
#include "Layout.h"
#include "Refresh.h"
#include "Rhythm.h"
#include "Texts.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The controls that show one cycle of the table: its legend swatch, its name and its status word.
struct TCycleRow {
    const TCycle* Cycle = nullptr;
    TImage* Swatch = nullptr;
    HWND Name = nullptr;
    HWND Status = nullptr;
};

class TForm1 final : public TMainFace {
public:
    // Builds the window and its controls, hidden, laid out for the font and the monitor.
    void Create();
    // Runs once, after the window is built and before it is first shown.
    void FormCreate();
    void Show(int showCommand);

    HWND Handle = nullptr;
    TImage Image1;
    HMENU MainMenu1 = nullptr;
    HWND Label1 = nullptr;
    HWND btnReset = nullptr;
    TImage Image2, Image3, Image4;
    HWND Label2 = nullptr, Label3 = nullptr, Label4 = nullptr, Label5 = nullptr;
    HWND lblBody = nullptr, lblMental = nullptr, lblIntel = nullptr;
    HWND btnLeft = nullptr, btnRight = nullptr;

    // Where the birth date is read from and saved to, relative to the current directory.
    std::string OpenDialog1FileName{kBirthFileName};
    std::string SaveDialog1FileName{kBirthFileName};

    // The handlers; Sender is the command identifier of the item or button.
    void M_F_EXITClick(int Sender);
    void M_E_BCHGClick(int Sender);
    void M_F_SAVEClick(int Sender);
    void M_E_BDEFAClick(int Sender);
    void M_E_OCHGClick(int Sender);
    void M_E_ODEFAClick(int Sender);
    void btnLeftClick(int Sender);
    void btnRightClick(int Sender);
    void M_VersionClick(int Sender);
    // Ctrl+C and the chart's context menu: the chart's picture with the text summary.
    void P_COPYClick(int Sender);

    // TMainFace.
    void ShowMessage(std::string_view text) override;
    void Beep() override;
    void ShowRhythms() override;
    void SetSavePair(bool enabled) override;
    void SetResetPair(bool enabled) override;
    void ShowAbout() override;
    void CloseMain() override;

    // Clears the chart to black and draws the day lines, the axis and the target line.
    void DrawGrid();
    // One cycle's curve over the 21 days around the target, from the refresh's day count.
    void DrawCurve(int period, Rgb colour);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    TCommands Commands();
    void Command(int id);
    void MakeControls();
    // Fonts, positions and sizes for the monitor's DPI and the font's text height.
    void Layout(UINT dpi);
    SIZE OuterSizeFor(UINT dpi) const;
    // The date label and the marker "↑" over the chart's middle.
    void PlaceOverChart();
    // The chart drawn again at its present size from the last refresh (maximised, restored,
    // another DPI): nothing is recomputed and no text changes.
    void FitToChart();
    void DrawSwatches();
    LRESULT LabelColours(HDC dc, HWND label) const;

    // Around the chart (Unit1Outlook.cpp).
    void MakeTips();
    void ScaleTips();
    void ShowOutlook();
    void Image1MouseMove(int x, int y);
    void Image1Resized();
    void ChartMenu(LPARAM at, HWND from);
    void Wheel(WPARAM wParam, LPARAM lParam);

    std::array<TCycleRow, Cycles.size()> CycleRows{};
    TFont WindowFont; // "ＭＳ ゴシック"
    TFont PFont;      // "ＭＳ Ｐゴシック": the date label and the reset button
    int FontHeight = kDesignTextHeight;
    UINT Dpi = 96;
    // What the last refresh showed beyond the labels: day count, tips, copy text.
    TRefresh Shown;
    bool Refreshed = false;
    HWND Tips = nullptr;
    int TipColumn = -1;
    TWheelNotches WheelNotches;
    HWND SavedFocus = nullptr;
};

extern TForm1* Form1;

// The system's date separator: from its regional settings, "/" when they give none.
std::string SystemDateSeparator();
