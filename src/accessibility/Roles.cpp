/*
 * Supplies Qt's accessibility layer with objects whose roles suit the program's widgets. The
 * installed factory picks by class name, then by a property set on the widget, and returns null to
 * leave the choice to Qt. Qt caches what it makes, so a new role shows only once the cached object
 * is deleted.
 */
#include "Roles.h"

#include "Announcer.h"
#include "SpinButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char* const kAlertProperty = "quibAlert";

QAccessibleInterface* ProgramRoles(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TImage"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("TPanel"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("TAnnouncer"))
        return AnnouncementAccessible(static_cast<TAnnouncer*>(widget));
    if (className == QLatin1String("QLineEdit"))
        return SpinButtonFor(object);
    if (widget->property(kAlertProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

void UseProgramRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(ProgramRoles);
        return true;
    }();
    (void)installed;
}

void MakeAccessibleAnew(QObject* object) {
    UseProgramRoles();
    // The query makes an object if none is cached yet, so the deletion leaves the cache empty
    // either way.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void ExposeAsAlert(QWidget* window) {
    window->setProperty(kAlertProperty, true);
    MakeAccessibleAnew(window);
}
