#pragma once
// The date entry dialog: year, month and day, each in an edit box with a spinner beside it.
// One dialog serves both date-changing commands; its answer goes to PickedDate.
#include "Commands.h"
#include "DateDialog.h"
#include "Fonts.h"
#include "UpDown.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

class TfrmYMDChange final : public TDateDialogFace {
public:
    // Builds the dialog hidden, owned by the main window.
    void Create(HWND owner);

    HWND Handle = nullptr;
    HWND btnOK = nullptr;
    HWND edtY = nullptr, edtM = nullptr, edtD = nullptr;
    TUpDown updY, updM, updD;
    HWND btnCancel = nullptr;

    // TDateDialogFace.
    void SetCaption(std::string_view caption) override;
    void Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate) override;
    void ShowModal() override;

    void updYChangingEx(TUpDown* Sender, bool& AllowChange, std::int16_t NewValue,
                        TUpDownDirection Direction);
    void updMChangingEx(TUpDown* Sender, bool& AllowChange, std::int16_t NewValue,
                        TUpDownDirection Direction);
    void btnOKlClick(HWND Sender);
    void btnCancelClick(HWND Sender);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void Layout(UINT dpi);
    SIZE OuterSizeFor(UINT dpi) const;
    // Ends the modal loop; the dialog hides once it has.
    void Close();

    TSpinnerLink YearLink{updY};
    TSpinnerLink MonthLink{updM};
    TSpinnerLink DayLink{updD};
    TDateDialogRules Rules{YearLink, MonthLink, DayLink};
    TFont Font;
    bool Modal = false;
    bool ShownBefore = false;
    HWND SavedFocus = nullptr;
};

extern TfrmYMDChange* frmYMDChange;
