#include "About.h"

#include "Application.h"
#include "DesignScale.h"
#include "Fonts.h"
#include "Image.h"
#include "Panel.h"
#include "Placement.h"
#include "WindowKinds.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TAboutBox* AboutBox = nullptr;

namespace {
// Compiled in, the picture needs no image reader, which guesses a file's format by loading
// every image format plugin there is.
#include "quib.xpm"

// Labels fit their text, as wide as it is and at least the designed height.
void FitToText(QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    label->resize(metrics.horizontalAdvance(label->text()),
                  std::max(label->height(), metrics.height()));
}
} // namespace

QPixmap QuibIconPixmap() {
    return QPixmap(quib_xpm);
}

QIcon QuibIcon() {
    return {QuibIconPixmap()};
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setupUi(this);

    setFont(MsPGothicFont());
    SetModelessDialogFrame(this);
    setFixedSize(ScaleToFont(this, {298, 213}).Size);
    CloseOnAltF4(this);

    // Shown at its own size in the top-left corner of the slightly larger image box.
    ProgramIcon->SetIcon(QuibIconPixmap());
    FitToText(ProductName);
    FitToText(Version);
    // Screen readers read a dialog's description as it opens; the labels alone they pass over.
    setAccessibleDescription(ProductName->text() + QLatin1Char(' ') + Version->text());

    connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(OKButton); }));
    OKButton->setFocus();
}

void TAboutBox::OKButtonClick(QObject* /*Sender*/) {
    close();
}

void TAboutBox::ShowModeless() {
    if (isVisible()) {
        // Where the desktop offers to minimise the box, choosing it again brings it back.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    const QWidget* main = Application ? Application->MainForm() : nullptr;
    CentreFirstTime(this, ScreenRect(main), main);
    show();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Escape leaves the box open. Enter still reaches the default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
