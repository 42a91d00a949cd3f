#pragma once
// Captures what the error display, the plain message box and the beep would have shown.
#include "Application.h"

#include <vector>

class BoxRecorder {
public:
    BoxRecorder() {
        TApplication::SetBoxInterceptor([this](const ShownBox& box) { Boxes.push_back(box); });
    }
    ~BoxRecorder() { TApplication::SetBoxInterceptor({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ShownBox> Boxes;
};
