#pragma once
// The plain message box: no icon, one "OK" that is both default and escape button, the text
// wrapped at half the screen's width into lines of even length, centred on the user's screen.
#include <QDialog>

class TPlainMessageBox : public QDialog {
public:
    TPlainMessageBox(const QString& caption, const QString& text, QWidget* mainWindow);
};
