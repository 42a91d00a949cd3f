#pragma once
// Answers modal windows from inside their own message loop; a stand-in main window.
#include "About.h"
#include "Application.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

// Runs `answer` once the next modal loop is running; if the modal window is still open five
// seconds later, the test fails and the window is closed so the run does not hang.
template <class F> void AnswerNextModal(F answer) {
    QTimer::singleShot(0, qApp, [answer = std::move(answer)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no modal window is open";
        answer(modal);
        QTimer::singleShot(5000, modal, [modal] {
            if (modal->isVisible()) {
                ADD_FAILURE() << "the modal window was left open";
                modal->hide();
            }
        });
    });
}

// A plain window registered as the application's main window, once per test program. Tests
// leave it hidden when they finish.
inline QWidget* StandInMainWindow() {
    static QWidget* main = [] {
        QWidget* window = nullptr;
        Application->CreateForm(window);
        return window;
    }();
    return main;
}

// How many About boxes are on screen: showing it again must never make a second one.
inline int AboutBoxesOnScreen() {
    int count = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<const TAboutBox*>(window) && window->isVisible())
            ++count;
    return count;
}
