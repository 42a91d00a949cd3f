// The main window around its chart: the tooltips, descriptions and announcement that each
// refresh writes, the chart's context menu with the copy command, and the wheel as the day-step
// buttons.
#include "Announcer.h"
#include "Application.h"
#include "Chart.h"
#include "Clipboard.h"
#include "ImageInput.h"
#include "Outlook.h"
#include "Unit1.h"
#include "YMD.h"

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

void TForm1::ShowOutlook(const QString& birth) {
    const TDateTime target = TargetDate.AsDateTime();
    const std::int32_t n = RefreshDayCount;
    // Read aloud, the date is written out: "2000/05/15" would be read digit group by slash.
    QString description = DateInWords(target);
    for (const TCycleRow& row : CycleRows)
        description += QStringLiteral(" %1 %2").arg(ToQString(row.Cycle->Name), row.Status->text());
    // What a screen reader says of the chart: the day and the three status words, which it also
    // speaks after every refresh without the focus moving.
    Image1->setAccessibleDescription(description);

    std::vector<TColumnTip> tips;
    for (int i = 0; i <= kChartIntervals; ++i) {
        const int offset = i - kDaysBeforeTarget;
        tips.push_back({ColumnX(i, Image1->width()), DayValues(target + offset, n + offset)});
    }
    Image1Input->SetColumnTips(std::move(tips));

    for (const TCycleRow& row : CycleRows) {
        const QString outlook = CycleOutlook(*row.Cycle, n, target);
        row.Status->setToolTip(outlook);
        row.Status->setAccessibleDescription(outlook);
    }
    Label1->setToolTip(DaysToWatchText(n, target));
    OutlookText = OutlookSummary(BirthDate.AsDateTime(), target, n);

    // A birth date other than the last one told is told first: screen readers do not read a
    // changed caption again. The first is heard as the window's title.
    if (AnnouncedBirth.isNull())
        AnnouncedBirth = birth;
    Announcer->Announce(birth == AnnouncedBirth ? description
                                                : birth + QLatin1Char(' ') + description);
    AnnouncedBirth = birth;
}

void TForm1::P_COPYClick(QObject* /*Sender*/) {
    CopyToClipboard(Image1Input->PictureAtDevicePixels(), OutlookText);
}

void TForm1::Image1WheelNotches(int notches) {
    // One notch at a time, as that many clicks; an error ends the rest.
    for (; notches > 0; --notches)
        btnLeftClick(btnLeft);
    for (; notches < 0; ++notches)
        btnRightClick(btnRight);
}
