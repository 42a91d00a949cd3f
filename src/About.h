#pragma once
// The About box: the program's icon, product name and version in a small modeless window.
#include "ui_About.h"

#include <QDialog>
#include <QIcon>
// Also reached through the form's generated header, which may not exist yet when moc reads
// this one; named here so that moc's output is the same in every build.
#include <QLabel>
#include <QPixmap>

class TAboutBox : public QDialog, public Ui_TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void OKButtonClick(QObject* Sender);

    // Shows the box without blocking; a box already visible is neither moved nor raised, a
    // minimised one is restored where it was.
    void ShowModeless();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TAboutBox* AboutBox;

// The program's 32 x 32 icon in 16 colours with transparency, for the About box and as the
// windows' icon.
QPixmap QuibIconPixmap();
QIcon QuibIcon();
