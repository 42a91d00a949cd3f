// Quib: the three rhythm cycles of one person around a chosen day.
#include "About.h"
#include "Application.h"
#include "DisplayCheck.h"
#include "Fonts.h"
#include "PlatformChoice.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int, char** argv) {
    ChoosePlatform();
    // Without a display no window can exist: say so and end before any window or file is touched.
    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        ReportNoDisplay(problem);
        return kNoDisplayExitStatus;
    }
    // The program takes no arguments, so none of its own is handed on to Qt. The one it does get
    // gives X11 windows the instance name "quib", which the desktop entry names, whatever the
    // executable is called; other platforms leave it unused.
    char nameOption[] = "-name";
    char name[] = "quib";
    int qtArgc = 3;
    char* qtArgv[] = {argv[0], nameOption, name, nullptr};
    TApplication app(qtArgc, qtArgv);
    try {
        app.SetTitle(QStringLiteral("Quib"));
        // The Wayland app id: docks find the desktop entry, with its name and icon, by it.
        QGuiApplication::setDesktopFileName(QStringLiteral("quib"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
        QCoreApplication::setOrganizationName(QStringLiteral("Yalt"));
        QApplication::setWindowIcon(QuibIcon());
        app.CreateForm(Form1);
        app.CreateForm(frmYMDChange);
        app.CreateForm(AboutBox);
        // Without a Japanese font every text is boxes, this line's advice included. Asked once
        // the main window has been drawn, which need not wait for it.
        app.AfterFirstPaint([] {
            if (const QString advice = MissingJapaneseFontAdvice(); !advice.isEmpty())
                std::fprintf(stderr, "%s\n", advice.toLocal8Bit().constData());
        });
        app.Run();
    } catch (...) {
        HandleEventError(std::current_exception());
    }
    // Qt 6.4's Wayland client can wait forever in its teardown for its own event thread (seen
    // on a loaded machine: the program never ended). Nothing is left to save or show by now.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
