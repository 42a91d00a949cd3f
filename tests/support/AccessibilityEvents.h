#pragma once
// What a screen reader would receive: the accessibility events Qt hands to its platform bridge,
// recorded in place of the bridge, which the offscreen platform does not have.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <stdexcept>

// While it lives, every accessibility event is recorded (and goes no further).
class AccessibilityEvents {
public:
    struct Event {
        QAccessible::Event Type;
        const QObject* Object;
        QString Name; // the object's accessible name when the event was sent
    };

    // Qt hands events on only while its platform accessibility is active, as a platform's
    // bridge makes it when a screen reader listens.
    AccessibilityEvents()
        : Previous(QAccessible::installUpdateHandler(&Record)), WasActive(QAccessible::isActive()) {
        Current() = this;
        Platform()->setActive(true);
    }
    ~AccessibilityEvents() {
        Platform()->setActive(WasActive);
        QAccessible::installUpdateHandler(Previous);
        Current() = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The names of the objects shown to screen readers (a notification is spoken when it is
    // shown), for one object or any.
    QStringList ShownNames(const QObject* object = nullptr) const {
        QStringList names;
        for (const Event& event : Events)
            if (event.Type == QAccessible::ObjectShow && (!object || event.Object == object))
                names << event.Name;
        return names;
    }
    // Waits up to five seconds for the object to have been shown that many times; true if it
    // has been exactly that many.
    bool WaitShown(const QObject* object, qsizetype count) const {
        return QTest::qWaitFor([&] { return ShownNames(object).size() >= count; }) &&
               ShownNames(object).size() == count;
    }

    QList<Event> Events;

private:
    static QPlatformAccessibility* Platform() {
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (!platform)
            throw std::runtime_error("the platform has no accessibility");
        return platform;
    }
    static AccessibilityEvents*& Current() {
        static AccessibilityEvents* current = nullptr;
        return current;
    }
    static void Record(QAccessibleEvent* event) {
        if (AccessibilityEvents* self = Current()) {
            QAccessibleInterface* accessible = event->accessibleInterface();
            self->Events.append({event->type(), event->object(),
                                 accessible ? accessible->text(QAccessible::Name) : QString()});
        }
    }

    QAccessible::UpdateHandler Previous;
    bool WasActive;
};
