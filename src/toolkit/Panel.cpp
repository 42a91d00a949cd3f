#include "Panel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
QAccessibleInterface* PanelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TPanel") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}
} // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(PanelAccessible);
        return true;
    }();
    (void)installed;
}
