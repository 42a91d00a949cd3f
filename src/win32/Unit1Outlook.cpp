// The main window around its chart: the tooltips and the description that each refresh writes,
// the chart's context menu with the copy command, and the wheel as the day-step buttons.
#include "Application.h"
#include "Clipboard.h"
#include "Resource.h"
#include "Screen.h"
#include "Unit1.h"
#include "WideText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <vector>

namespace {
// The chart's one tool, whose text follows the column under the pointer.
constexpr UINT_PTR kChartTool = 1;
// Designed at 96 dpi.
constexpr int kTipWidth = 480;

TOOLINFOW Tool(HWND window, UINT_PTR id, UINT flags) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = flags;
    tool.hwnd = window;
    tool.uId = id;
    return tool;
}
} // namespace

void TForm1::MakeTips() {
    Tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr, Application.Instance,
                           nullptr);
    if (!Tips)
        return;
    SendMessageW(Tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(30000, 0));

    TOOLINFOW chart = Tool(Image1.Handle, kChartTool, TTF_SUBCLASS);
    chart.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&chart));
    for (const HWND label : {Label1, lblBody, lblMental, lblIntel}) {
        TOOLINFOW tool =
            Tool(Handle, reinterpret_cast<UINT_PTR>(label), TTF_IDISHWND | TTF_SUBCLASS);
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

namespace {
void SetTip(HWND tips, TOOLINFOW tool, std::string_view text) {
    std::wstring wide = WithCrLf(text);
    tool.lpszText = wide.data();
    SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}
} // namespace

void TForm1::ScaleTips() {
    if (!Tips)
        return;
    SendMessageW(Tips, WM_SETFONT, reinterpret_cast<WPARAM>(PFont.Get()), TRUE);
    // Several lines each: a width makes the tips break at line ends.
    SendMessageW(Tips, TTM_SETMAXTIPWIDTH, 0, MulDiv(kTipWidth, static_cast<int>(Dpi), 96));
}

void TForm1::ShowOutlook() {
    // Screen readers read the chart by its window text: the day and the three status words.
    SetWindowTextW(Image1.Handle, Wide(Shown.Description).c_str());
    if (!Tips)
        return;
    for (std::size_t i = 0; i < CycleRows.size(); ++i)
        SetTip(Tips, Tool(Handle, reinterpret_cast<UINT_PTR>(CycleRows[i].Status), TTF_IDISHWND),
               Shown.Outlook[i]);
    SetTip(Tips, Tool(Handle, reinterpret_cast<UINT_PTR>(Label1), TTF_IDISHWND), Shown.DaysToWatch);

    // The tip under the pointer follows the new days.
    TipColumn = -1;
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(Image1.Handle, &at);
    if (at.x >= 0 && at.y >= 0 && at.x < Image1.Width() && at.y < Image1.Height())
        Image1MouseMove(at.x, at.y);
}

void TForm1::Image1MouseMove(int x, int /*y*/) {
    if (!Tips || !Refreshed)
        return;
    std::vector<int> xs;
    xs.reserve(Shown.ColumnTips.size());
    for (const TColumnText& column : Shown.ColumnTips)
        xs.push_back(column.X);
    const int column = NearestColumn(xs, x);
    if (column == TipColumn)
        return;
    TipColumn = column;
    SetTip(Tips, Tool(Image1.Handle, kChartTool, 0),
           column < 0 ? std::string() : Shown.ColumnTips[static_cast<std::size_t>(column)].Text);
}

void TForm1::Image1Resized() {
    RECT client{};
    GetClientRect(Handle, &client);
    const int height = ScaledToFont(121, FontHeight);
    SetWindowPos(Image1.Handle, nullptr, 0, 0, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    Image1.Changed();
    if (Tips) {
        TOOLINFOW chart = Tool(Image1.Handle, kChartTool, 0);
        chart.rect = {0, 0, client.right, height};
        SendMessageW(Tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&chart));
    }
}

void TForm1::ChartMenu(LPARAM at, HWND from) {
    POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard (Shift+F10, the Menu key): under the target date's column.
        where = {Image1.Width() / 2, Image1.Height() / 2};
        ClientToScreen(Image1.Handle, &where);
    } else if (from != Image1.Handle) {
        return;
    }
    const HMENU menu = LoadMenuW(Application.Instance, MAKEINTRESOURCEW(IDR_CHARTMENU));
    if (!menu)
        return;
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, where.x, where.y, 0,
                   Handle, nullptr);
    DestroyMenu(menu);
}

void TForm1::P_COPYClick(int /*Sender*/) {
    if (const TBitmap* picture = Image1.Picture.Image())
        CopyToClipboard(Handle, *picture, Shown.CopyText);
}

void TForm1::Wheel(WPARAM wParam, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT chart{};
    GetWindowRect(Image1.Handle, &chart);
    if (!PtInRect(&chart, at))
        return;
    const int notches = WheelNotches.Add(GET_WHEEL_DELTA_WPARAM(wParam));
    if (notches != 0)
        Commands().WheelNotches(notches);
}
