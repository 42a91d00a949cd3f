// Entry of the in-process GUI tests: one application object for the whole run, as in Quib.
#include "Application.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Quib"));
    return RUN_ALL_TESTS();
}
