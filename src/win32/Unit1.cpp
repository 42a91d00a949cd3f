/*
 * Runs the main window from creation to quit. Create makes the window and its controls and lays
 * them out; FormCreate then reads the birth date and calls ShowRhythms, which computes a TRefresh,
 * keeps it in Shown and draws it into Image1's picture. Menu choices, keys and clicks arrive in
 * WindowProc and pass through Command to a handler and on to TCommands, which gets this form as a
 * TMainFace to call back. Changes of width or DPI redraw from Shown without computing anew.
 */
#include "Unit1.h"

#include "About.h"
#include "Application.h"
#include "BirthFile.h"
#include "Chart.h"
#include "DateText.h"
#include "Resource.h"
#include "Screen.h"
#include "Texts.h"
#include "Unit3.h"
#include "WideText.h"
#include "WindowProc.h"
#include "YMD.h"

#include <stdexcept>

TForm1* Form1 = nullptr;

namespace {
constexpr wchar_t kClassName[] = L"TForm1";
// Creation and OuterSizeFor both use this style; were they to differ, the client area would come
// out at the wrong size. Without WS_THICKFRAME the window can be maximised but not dragged larger.
constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 275;
constexpr int kChartHeight = 121;
constexpr TPoint kDateLabelOrigin{176, 144};
constexpr TPoint kArrowOrigin{191, 128};
constexpr int kLabelHeight = 12;

// Names a control by pointer to member, so the table can be a constant and Layout can apply it
// once the handles exist.
struct TPlaced {
    HWND TForm1::*Control;
    TRect Bounds;
};
// Controls of fixed size, as designed: at 96 dpi with a 12-pixel font.
constexpr TPlaced kPlaced[] = {
    {&TForm1::Label2, {42, 216, 50, 17}},     {&TForm1::Label3, {175, 216, 50, 12}},
    {&TForm1::Label4, {308, 216, 50, 12}},    {&TForm1::lblBody, {42, 240, 50, 12}},
    {&TForm1::lblMental, {175, 240, 50, 12}}, {&TForm1::lblIntel, {308, 240, 50, 12}},
    {&TForm1::btnReset, {168, 160, 64, 25}},  {&TForm1::btnLeft, {128, 160, 25, 25}},
    {&TForm1::btnRight, {248, 160, 25, 25}},
};
struct TPlacedImage {
    TImage TForm1::*Control;
    TRect Bounds;
};
constexpr TPlacedImage kSwatches[] = {
    {&TForm1::Image2, {42, 192, 50, 16}},
    {&TForm1::Image3, {175, 192, 50, 16}},
    {&TForm1::Image4, {308, 192, 50, 16}},
};

UINT MenuState(bool enabled) {
    return static_cast<UINT>(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

COLORREF ToColorRef(Rgb c) {
    return RGB(c.R, c.G, c.B);
}

// Turns the thread's last error into an exception, so it must be called straight after the failed
// call, before another one overwrites the code. The system's text is copied before its buffer is
// freed; if there is none, the message is empty.
[[noreturn]] void ThrowLastError() {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? Narrow(text) : std::string();
    LocalFree(text);
    throw std::runtime_error(message);
}
} // namespace

std::string SystemDateSeparator() {
    wchar_t text[80] = {};
    // The count returned includes the closing null, so 1 means an empty separator and 0 a failure;
    // both go on to the date pattern.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDATE, text, 80) > 1)
        return Narrow(text);
    // The short date pattern's first character that is no part of a field, e.g. "." in
    // "dd.MM.yyyy".
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, text, 80) > 1) {
        // Quoted text is literal and is skipped, quotes included: "yyyy'x'-MM" passes over the y's
        // and the quoted x and gives "-". A pattern with no such character leaves "/".
        bool quoted = false;
        for (const wchar_t* c = text; *c; ++c) {
            if (*c == L'\'')
                quoted = !quoted;
            else if (!quoted && !wcschr(L"dMyg ", *c))
                return Narrow(std::wstring_view(c, 1));
        }
    }
    return "/";
}

// The order matters: Layout needs the window for its DPI and the controls to place them, and the
// centring needs the Dpi that Layout stores. Throws if the window cannot be made.
void TForm1::Create() {
    RegisterWindowClass(kClassName, &TForm1::Proc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                        LoadIconW(Application.Instance, L"MAINICON"));

    MainMenu1 = LoadMenuW(Application.Instance, MAKEINTRESOURCEW(IDR_MAINMENU));
    // The size given here is provisional, as Layout sets the real one. The last argument reaches
    // the window procedure with the creation message.
    Handle = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"Form1", kStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, MainMenu1,
                             Application.Instance, this);
    if (!Handle)
        ThrowLastError();
    MakeControls();
    MakeTips();
    Layout(WindowDpi(Handle));

    // Centred on the screen it opens on, within that screen's work area.
    const SIZE outer = OuterSizeFor(Dpi);
    const TMonitorRects screen = MonitorOf(Handle);
    MoveTo(Handle, CentredOrigin(outer.cx, outer.cy, screen.Monitor, screen.Work));
}

void TForm1::MakeControls() {
    Image1.Create(Handle);
    // SS_NOTIFY lets a label take the mouse and report clicks; with id 0 these fall to Command's
    // default and do nothing.
    Label1 = MakeControl(Handle, L"STATIC", L"Label1", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0);
    // The buttons' creation order is their tab order: reset, "<", ">".
    btnReset = MakeControl(Handle, L"BUTTON", L"今日に戻す",
                           BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, IDC_BTNRESET);
    Image2.Create(Handle);
    Image3.Create(Handle);
    Image4.Create(Handle);
    Label2 = MakeControl(Handle, L"STATIC", Wide(Cycles[0].Name), SS_CENTER | SS_NOPREFIX, 0);
    Label3 = MakeControl(Handle, L"STATIC", Wide(Cycles[1].Name), SS_CENTER | SS_NOPREFIX, 0);
    Label4 = MakeControl(Handle, L"STATIC", Wide(Cycles[2].Name), SS_CENTER | SS_NOPREFIX, 0);
    Label5 = MakeControl(Handle, L"STATIC", L"↑", SS_CENTER | SS_NOPREFIX, 0);
    lblBody = MakeControl(Handle, L"STATIC", L"lblBody", SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0);
    lblMental =
        MakeControl(Handle, L"STATIC", L"lblMental", SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0);
    lblIntel = MakeControl(Handle, L"STATIC", L"lblIntel", SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0);
    btnLeft = MakeControl(Handle, L"BUTTON", L"<", BS_PUSHBUTTON | WS_TABSTOP, IDC_BTNLEFT);
    btnRight = MakeControl(Handle, L"BUTTON", L">", BS_PUSHBUTTON | WS_TABSTOP, IDC_BTNRIGHT);

    // These arrays run parallel to Cycles; a further cycle needs an entry in each, or the loop
    // reads past their ends.
    TImage* const swatches[] = {&Image2, &Image3, &Image4};
    const HWND names[] = {Label2, Label3, Label4};
    const HWND statuses[] = {lblBody, lblMental, lblIntel};
    for (std::size_t i = 0; i < Cycles.size(); ++i) {
        CycleRows[i] = {&Cycles[i], swatches[i], names[i], statuses[i]};
        // Screen readers name each swatch after its cycle.
        SetWindowTextW(swatches[i]->Handle, Wide(Cycles[i].Name).c_str());
    }
    // Neither the chart nor the swatches are drawn before FormCreate and the first refresh.
    Image1.OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
}

// Runs at creation and again at a DPI change. The fonts come first, because the window font's
// measured height becomes FontHeight, by which the tables and the client size are scaled.
void TForm1::Layout(UINT dpi) {
    Dpi = dpi;
    WindowFont.Reset(MakeFont(GothicFace(), dpi));
    PFont.Reset(MakeFont(PGothicFace(), dpi));
    // The window font's text height scales every position and size, the DPI included.
    FontHeight = ::TextHeight(WindowFont.Get());

    for (const TPlaced& placed : kPlaced)
        SetBounds(this->*placed.Control, ScaledToFont(placed.Bounds, FontHeight));
    for (const TPlacedImage& placed : kSwatches)
        SetBounds((this->*placed.Control).Handle, ScaledToFont(placed.Bounds, FontHeight));
    // A control keeps the font's handle without owning it, so WindowFont and PFont must live as
    // long as the controls use them.
    for (const HWND control :
         {Label2, Label3, Label4, Label5, lblBody, lblMental, lblIntel, btnLeft, btnRight})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont.Get()), TRUE);
    for (const HWND control : {Label1, btnReset})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(PFont.Get()), TRUE);

    // The client area, then the chart across its width.
    const SIZE outer = OuterSizeFor(dpi);
    SetWindowPos(Handle, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps takes height from the client area: give it back.
    RECT client{};
    GetClientRect(Handle, &client);
    // With nothing scaled, a second menu row of 19 pixels leaves 256 of the 275: missing is 19 and
    // the window grows by that much. A maximised window takes its height from the screen, so it
    // gets no such correction.
    const int missing = ScaledToFont(kClientHeight, FontHeight) - client.bottom;
    if (missing != 0 && !IsZoomed(Handle))
        SetWindowPos(Handle, nullptr, 0, 0, outer.cx, outer.cy + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Image1Resized();
    PlaceOverChart();
    ScaleTips();
}

SIZE TForm1::OuterSizeFor(UINT dpi) const {
    // The text height at that DPI, of a font made for the purpose.
    TFont font;
    // The DPI asked about may be one the window does not have yet, so WindowFont cannot serve; the
    // TFont deletes this one on return.
    font.Reset(MakeFont(GothicFace(), dpi));
    const int height = ::TextHeight(font.Get());
    return OuterSize(ScaledToFont(kClientWidth, height), ScaledToFont(kClientHeight, height),
                     kStyle, WS_EX_CONTROLPARENT, true, dpi);
}

void TForm1::PlaceOverChart() {
    const int width = Image1.Width();
    const int labelHeight = ScaledToFont(kLabelHeight, FontHeight);
    // The label is as wide as its present text, so it must be placed again after the text changes.
    const SIZE text = TextExtent(PFont.Get(), WindowText(Label1));
    SetBounds(Label1, {CentredLeft(width, text.cx), ScaledToFont(kDateLabelOrigin.Y, FontHeight),
                       text.cx, std::max(static_cast<int>(text.cy), labelHeight)});
    // The marker keeps its designed distance from the chart's middle, the target column.
    const int offset =
        ScaledToFont(kClientWidth, FontHeight) / 2 - ScaledToFont(kArrowOrigin.X, FontHeight);
    // With nothing scaled the offset is 392 / 2 - 191 = 5: the marker starts at 191 in a chart 392
    // wide and at 955 in one 1920 wide.
    const SIZE arrow = TextExtent(WindowFont.Get(), L"↑");
    SetBounds(Label5, {width / 2 - offset, ScaledToFont(kArrowOrigin.Y, FontHeight), arrow.cx,
                       std::max(static_cast<int>(arrow.cy), labelHeight)});
}

void TForm1::FitToChart() {
    // Before the first refresh Shown holds no day count to draw from.
    if (!Refreshed)
        return;
    // The grid comes first: it sizes and clears the bitmap, and the curves go on top.
    DrawGrid();
    for (const TCycleRow& row : CycleRows)
        DrawCurve(row.Cycle->Period, row.Cycle->Colour);
    PlaceColumnTips(Shown, Image1.Width());
    Image1.Changed();
    PlaceOverChart();
}

void TForm1::Show(int showCommand) {
    ShowWindow(Handle, showCommand);
    UpdateWindow(Handle);
    // "今日に戻す" is disabled at start: the first control of the tab order that can take it.
    SavedFocus = btnLeft;
    SetFocus(btnLeft);
}

// Sets the date format and separator before a date is read or shown, then the two dates, and draws
// last from those. An exception goes to the Guard in wWinMain, and the window still opens.
void TForm1::FormCreate() {
    SetShortDateFormat("yyyy/mm/dd");
    SetDateSeparator(SystemDateSeparator());
    ReadBirthFile(OpenDialog1FileName,
                  [](const std::string& text) { Application.ShowMessage(text); });
    TargetDate.SetToday();
    DrawSwatches();
    ShowRhythms();
}

void TForm1::DrawSwatches() {
    for (const TCycleRow& row : CycleRows) {
        TImage& swatch = *row.Swatch;
        DrawLegendLine(swatch.Picture.Canvas(swatch.Width(), swatch.Height()), swatch.Width(),
                       swatch.Height(), row.Cycle->Colour);
        swatch.Changed();
    }
}

// The result is built in a local first: if MakeRefresh throws, Shown, the labels and the chart
// stay as they were, and a later resize redraws that older state.
void TForm1::ShowRhythms() {
    SetWindowTextW(Handle, Wide(MainCaption(BirthDate)).c_str());
    // A target date that is no calendar date stops here, with the caption already written.
    TRefresh refresh = MakeRefresh(BirthDate, TargetDate, Image1.Width());

    // The text must be in the label before PlaceOverChart measures it, and Shown must be set
    // before DrawCurve reads its day count.
    SetWindowTextW(Label1, Wide(refresh.DateLabel).c_str());
    PlaceOverChart();
    Shown = std::move(refresh);
    Refreshed = true;
    DrawGrid();
    for (std::size_t i = 0; i < CycleRows.size(); ++i)
        SetWindowTextW(CycleRows[i].Status, Wide(Shown.Status[i]).c_str());
    for (const TCycleRow& row : CycleRows)
        DrawCurve(row.Cycle->Period, row.Cycle->Colour);
    Image1.Changed();
    ShowOutlook();
}

void TForm1::DrawGrid() {
    // Drawn whole at every refresh, so the bitmap takes the chart's present size: the full
    // width of a maximised window.
    const int width = Image1.Width();
    const int height = Image1.Height();
    ::DrawGrid(Image1.Picture.SizedCanvas(width, height), width, height);
}

// Draws at the size of the bitmap DrawGrid left, not the control's, so that curve and grid agree.
// Without a bitmap it does nothing.
void TForm1::DrawCurve(int period, Rgb colour) {
    const TBitmap* bitmap = Image1.Picture.Image();
    if (!bitmap)
        return;
    ::DrawCurve(Image1.Picture.Canvas(bitmap->Width(), bitmap->Height()), bitmap->Width(),
                bitmap->Height(), Shown.DayCount, period, colour);
}

// Built at each use, because frmYMDChange is assigned only after this window has been made.
TCommands TForm1::Commands() {
    return {*this, frmYMDChange};
}

void TForm1::M_F_EXITClick(int /*Sender*/) {
    Commands().Exit();
}
void TForm1::M_E_BCHGClick(int /*Sender*/) {
    Commands().ChangeBirthDate();
}
void TForm1::M_F_SAVEClick(int /*Sender*/) {
    Commands().SaveBirthDate(SaveDialog1FileName);
}
void TForm1::M_E_BDEFAClick(int /*Sender*/) {
    Commands().UndoBirthDate();
}
void TForm1::M_E_OCHGClick(int /*Sender*/) {
    Commands().ChangeTargetDate();
}
void TForm1::M_E_ODEFAClick(int /*Sender*/) {
    Commands().TargetToday();
}
void TForm1::btnLeftClick(int /*Sender*/) {
    Commands().StepTargetDate(-1);
}
void TForm1::btnRightClick(int /*Sender*/) {
    Commands().StepTargetDate(+1);
}
void TForm1::M_VersionClick(int /*Sender*/) {
    Commands().ShowAbout();
}

void TForm1::ShowMessage(std::string_view text) {
    Application.ShowMessage(text);
}

void TForm1::Beep() {
    MessageBeep(MB_OK);
}

void TForm1::SetSavePair(bool enabled) {
    const UINT state = MenuState(enabled);
    EnableMenuItem(MainMenu1, IDM_F_SAVE, state);
    EnableMenuItem(MainMenu1, IDM_E_BDEFA, state);
}

// The focus leaves the button before it is disabled, because a disabled window gets no keys.
// SavedFocus is corrected even while another window has the focus, so that it does not go on
// naming the disabled button.
void TForm1::SetResetPair(bool enabled) {
    EnableMenuItem(MainMenu1, IDM_E_ODEFA, MenuState(enabled));
    // A disabled button cannot keep the focus: it goes to the next in tab order, "<".
    if (!enabled && (GetFocus() == btnReset || SavedFocus == btnReset)) {
        if (GetFocus() == btnReset)
            SetFocus(btnLeft);
        SavedFocus = btnLeft;
    }
    EnableWindow(btnReset, enabled);
}

void TForm1::ShowAbout() {
    AboutBox->ShowModeless();
}

void TForm1::CloseMain() {
    // Closed once the command has returned; the loop then ends.
    PostMessageW(Handle, WM_CLOSE, 0, 0);
}

void TForm1::Command(int id) {
    switch (id) {
    case IDM_F_SAVE:
        M_F_SAVEClick(id);
        break;
    case IDM_F_EXIT:
        M_F_EXITClick(id);
        break;
    case IDM_E_BCHG:
        M_E_BCHGClick(id);
        break;
    case IDM_E_BDEFA:
        M_E_BDEFAClick(id);
        break;
    case IDM_E_OCHG:
        M_E_OCHGClick(id);
        break;
    // The reset button shares the menu item's handler, and SetResetPair enables or disables the
    // two together.
    case IDM_E_ODEFA:
    case IDC_BTNRESET:
        M_E_ODEFAClick(id);
        break;
    case IDC_BTNLEFT:
        btnLeftClick(id);
        break;
    case IDC_BTNRIGHT:
        btnRightClick(id);
        break;
    case IDM_VERSION:
        M_VersionClick(id);
        break;
    case IDM_P_COPY:
        P_COPYClick(id);
        break;
    default:
        break;
    }
}

// A cycle's name and status word take its colour; the date label and the marker match no row and
// stay black. The text background is white to match the brush, a stock object that nobody has to
// delete.
LRESULT TForm1::LabelColours(HDC dc, HWND label) const {
    Rgb colour = clBlack;
    for (const TCycleRow& row : CycleRows)
        if (label == row.Name || label == row.Status)
            colour = row.Cycle->Colour;
    SetTextColor(dc, ToColorRef(colour));
    SetBkColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

LRESULT CALLBACK TForm1::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(window, message, wParam, lParam, &TForm1::WindowProc);
}

LRESULT TForm1::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // The high word is 0 for a menu choice or a click and 1 for an accelerator; higher
        // notification codes are dropped.
        if (HIWORD(wParam) <= 1 || HIWORD(wParam) == BN_CLICKED) {
            const int id = LOWORD(wParam);
            Guard([this, id] { Command(id); });
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        return LabelColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORBTN:
        // The corners round the buttons show the white client area.
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_SIZE:
        // The chart spans the client width: maximised or restored, it shows the last refresh
        // across its new width, the date and the marker over its middle.
        if (wParam != SIZE_MINIMIZED && Image1.Handle) {
            // The handle test above is for a WM_SIZE that comes before MakeControls. Going from
            // 392 to 1920 wide redraws the chart; a change of height alone does not.
            const int before = Image1.Width();
            Image1Resized();
            if (Image1.Width() != before)
                FitToChart();
        }
        return 0;
    case WM_ACTIVATE:
        // Returning here skips DefWindowProcW, which on activation would give the focus to the
        // window itself instead of a control.
        if (KeepFocus(Handle, SavedFocus, wParam))
            return 0;
        break;
    case WM_CONTEXTMENU:
        ChartMenu(lParam, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(wParam, lParam);
        return 0;
    // Sent before the DPI changes, with the new DPI in wParam. TRUE makes the system take this
    // size instead of scaling the present one in proportion, which a font's text height need not
    // follow.
    case WM_GETDPISCALEDSIZE: {
        *reinterpret_cast<SIZE*>(lParam) = OuterSizeFor(static_cast<UINT>(wParam));
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Layout sizes the window without moving it, so the move follows. FitToChart is still
        // called below, since the WM_SIZE case redraws only when the width has changed.
        Layout(HIWORD(wParam));
        MoveToSuggested(Handle, lParam);
        // The pictures drawn again as they were, at the new size: the swatches, and the chart
        // of the last refresh. Nothing is recomputed.
        for (const TCycleRow& row : CycleRows)
            row.Swatch->Picture.Discard();
        DrawSwatches();
        FitToChart();
        return 0;
    }
    case WM_CLOSE:
        // Destroying the window sends WM_DESTROY, whose quit message then ends the loop.
        DestroyWindow(Handle);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle, message, wParam, lParam);
}
