#pragma once
// The About box: the program's icon, product name and version in a small modeless window.
#include <QDialog>
#include <QIcon>
#include <QPixmap>

#include <memory>

class QLabel;
class QPushButton;
class TImage;
class TPanel;
namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    TPanel* Panel1;
    TImage* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QPushButton* OKButton;

    void OKButtonClick(QObject* Sender);

    // Shows the box without blocking; a box already visible is neither moved nor raised, a
    // minimised one is restored where it was.
    void ShowModeless();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TAboutBox> Form;
    bool Placed = false;
};

extern TAboutBox* AboutBox;

// The program's 32 x 32 icon in 16 colours with transparency, for the About box and as the
// windows' icon.
QPixmap QuibIconPixmap();
QIcon QuibIcon();
