#pragma once
// The main of a GUI test program whose tests need several screens: the offscreen platform is
// given the screens a JSON list describes.
#include "Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

inline int RunOnScreens(int argc, char** argv, const char* screensJson) {
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(screensJson);
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    ::testing::InitGoogleMock(&argc, argv);
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Quib"));
    return RUN_ALL_TESTS();
}
