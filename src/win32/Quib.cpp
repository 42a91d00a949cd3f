// The program's entry: the application title, the three windows in their order, the loop.
#include "About.h"
#include "Application.h"
#include "Controls.h"
#include "Resource.h"
#include "Texts.h"
#include "Unit1.h"
#include "Unit3.h"
#include "WideText.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*arguments*/,
                    int showCommand) {
    Application.Instance = instance;
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    Application.Title = Wide(kAppTitle);
    RegisterControlClasses(instance);

    // A window that cannot be built ends the program before anything shows.
    try {
        Form1 = new TForm1;
        Form1->Create();
        Application.MainForm = Form1->Handle;
        // An error in the creation handler is shown and the start goes on.
        Guard([] { Form1->FormCreate(); });
        frmYMDChange = new TfrmYMDChange;
        frmYMDChange->Create(Form1->Handle);
        Application.DateDialog = frmYMDChange->Handle;
        AboutBox = new TAboutBox;
        AboutBox->Create(Form1->Handle);
        Application.AboutBox = AboutBox->Handle;
    } catch (const std::exception& e) {
        Application.ShowException(e.what());
        return 0;
    }
    Application.Accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));

    Form1->Show(showCommand);
    Application.Run([] { return false; });
    // The windows, slots and dialogs end with the process.
    return 0;
}
