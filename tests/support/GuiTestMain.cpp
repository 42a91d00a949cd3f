// Entry of the in-process GUI tests: one application object for the whole run, as in Quib.
#include "Application.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

int main(int argc, char** argv) {
    // "--env=NAME=VALUE" sets a variable before Qt starts: CTest registers one program several
    // times with different settings this way (a scale factor, a font configuration).
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--env=") && arg.find('=', 6) != std::string_view::npos) {
            const std::size_t eq = arg.find('=', 6);
            qputenv(std::string(arg.substr(6, eq - 6)).c_str(), QByteArray(argv[i] + eq + 1));
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Quib"));
    return RUN_ALL_TESTS();
}
