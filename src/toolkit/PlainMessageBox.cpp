#include "PlainMessageBox.h"

#include "Placement.h"
#include "Roles.h"
#include "WindowKinds.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Wraps the label's text at the limit where a line is wider, then makes it as narrow as it goes
// without another line, so that the last line is not a character or two on its own.
void WrapEvenly(QLabel* label, int limit) {
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= limit)
        return;
    // Lines of mixed scripts differ in height by a pixel or two; a line more adds a whole
    // line's spacing.
    label->setWordWrap(true);
    const int height = label->heightForWidth(limit) + metrics.lineSpacing() / 2;
    int narrowest = limit;
    for (int low = 1; low < narrowest;) {
        const int middle = low + (narrowest - low) / 2;
        if (label->heightForWidth(middle) < height)
            narrowest = middle;
        else
            low = middle + 1;
    }
    label->setFixedWidth(narrowest);
}
} // namespace

TPlainMessageBox::TPlainMessageBox(const QString& caption, const QString& text,
                                   QWidget* mainWindow) {
    setWindowTitle(caption);
    SetDialogFrame(this);
    setWindowModality(Qt::ApplicationModal);
    ExposeAsAlert(this);

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    WrapEvenly(label, ScreenRect(mainWindow).width() / 2);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addWidget(label);
    layout->addLayout(buttons);

    adjustSize();
    OwnByMainWindow(this, mainWindow);
    MoveCentred(this, ScreenRect(mainWindow), mainWindow);
}
