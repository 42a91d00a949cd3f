// The main window around its chart: the tooltips, descriptions and announcement that each
// refresh writes, the chart's context menu with the copy command, and the wheel as the day-step
// buttons.
#include "Announcer.h"
#include "Application.h"
#include "Chart.h"
#include "Clipboard.h"
#include "ImageInput.h"
#include "QtText.h"
#include "Texts.h"
#include "Unit1.h"

#include <QAction>
#include <QKeySequence>

#include <vector>

void TForm1::BindOutlook() {
    Image1Input = new TImageInput(Image1, this);
    P_COPY = new QAction(QStringLiteral("コピー(&C)"), this);
    P_COPY->setObjectName(QStringLiteral("P_COPY"));
    // Ctrl+C first, which the menu shows; the platform's other copy keys work too.
    P_COPY->setShortcuts(QKeySequence::Copy);
    P_COPY->setShortcutContext(Qt::WindowShortcut);
    addAction(P_COPY);
    connect(P_COPY, &QAction::triggered, this, Guarded([this] { P_COPYClick(P_COPY); }));
    Image1Input->SetMenuActions({P_COPY});
    Image1Input->OnWheelNotches = [this](int notches) {
        Guard([this, notches] { Image1WheelNotches(notches); });
    };
}

void TForm1::ShowOutlook(const TRefresh& refresh) {
    const QString description = ToQString(refresh.Description);
    // What a screen reader says of the chart: the day and the three status words, which it also
    // speaks after every refresh without the focus moving.
    Image1->setAccessibleDescription(description);

    ShowColumnTips(refresh);

    for (std::size_t c = 0; c < CycleRows.size(); ++c) {
        const QString outlook = ToQString(refresh.Outlook[c]);
        CycleRows[c].Status->setToolTip(outlook);
        CycleRows[c].Status->setAccessibleDescription(outlook);
    }
    Label1->setToolTip(ToQString(refresh.DaysToWatch));
    OutlookText = ToQString(refresh.CopyText);
    Announcer->Announce(
        ToQString(Announcements.Next(BirthInWords(BirthDate), refresh.Description)));
}

// It changes the control the member pointer leads to; it is not const.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TForm1::ShowColumnTips(const TRefresh& refresh) {
    std::vector<TColumnTip> tips;
    for (const TColumnText& column : refresh.ColumnTips)
        tips.push_back({column.X, ToQString(column.Text)});
    Image1Input->SetColumnTips(std::move(tips));
}

void TForm1::P_COPYClick(QObject* /*Sender*/) {
    CopyToClipboard(Image1Input->PictureAtDevicePixels(), OutlookText);
}

void TForm1::Image1WheelNotches(int notches) {
    Commands().WheelNotches(notches);
}
