#include "Announcer.h"

#include "Roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace {

class TAnnouncementAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncementAccessible(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return static_cast<const TAnnouncer*>(widget())->Text();
        return QAccessibleWidget::text(type);
    }
};

} // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("Announcer"));
    hide();
    window->installEventFilter(this);
    MakeAccessibleAnew(this);
}

void TAnnouncer::Announce(const QString& text) {
    Said = text;
    Waiting = true;
    if (window()->isActiveWindow())
        Speak();
}

bool TAnnouncer::eventFilter(QObject* watched, QEvent* event) {
    // After the activation itself: screen readers first present the window and its focused
    // control, then this text, which they queue rather than cut short.
    if (watched == window() && event->type() == QEvent::WindowActivate && Waiting)
        QMetaObject::invokeMethod(this, &TAnnouncer::Speak, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TAnnouncer::Speak() {
    if (!Waiting)
        return;
    Waiting = false;
    // Screen readers speak a notification when it is shown; the object itself stays hidden.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
    emit Spoken(Said);
}

QAccessibleInterface* AnnouncementAccessible(TAnnouncer* announcer) {
    return new TAnnouncementAccessible(announcer);
}
