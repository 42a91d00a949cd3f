#pragma once
// Captures what the error display, the plain message box and the beep would have shown.
#include "Application.h"
#include "Unit1.h"

#include <QApplication>

#include <vector>

// A captured box, and whether a main window was on screen when it came.
struct RecordedBox : ShownBox {
    bool MainWindowVisible = false;
};

class BoxRecorder {
public:
    BoxRecorder() {
        TApplication::SetBoxInterceptor([this](const ShownBox& box) {
            Boxes.push_back({box, AnyMainWindowVisible()});
        });
    }
    ~BoxRecorder() { TApplication::SetBoxInterceptor({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<RecordedBox> Boxes;

private:
    static bool AnyMainWindowVisible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TForm1*>(w) && w->isVisible())
                return true;
        return false;
    }
};
