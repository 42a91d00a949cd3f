#include "ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace {

const char* const kAlertProperty = "quibAlert";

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

QAccessibleInterface* ScreenReaderFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TAnnouncer"))
        return new TAnnouncementAccessible(static_cast<TAnnouncer*>(widget));
    if (widget->property(kAlertProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    return nullptr;
}

// Qt may have made the object's accessible object while the widget was still being built, as a
// plain widget; the next query makes the right one.
void Reexpose(QObject* object) {
    static const bool installed = [] {
        QAccessible::installFactory(ScreenReaderFactory);
        return true;
    }();
    (void)installed;
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("Announcer"));
    hide();
    window->installEventFilter(this);
    Reexpose(this);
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

void ExposeAsAlert(QWidget* window) {
    window->setProperty(kAlertProperty, true);
    Reexpose(window);
}
