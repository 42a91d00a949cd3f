/*
 * Ties an edit box to its spinner through a named child object, so that the spinner can be found
 * from the box alone. Each change of the box's text goes to screen readers as a value event
 * carrying the spinner's number. The caption is a separate accessible object that holds no text
 * and answers from the box's accessible name.
 */
#include "UpDownLink.h"

#include "UpDown.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QLineEdit>

namespace {
// The field's name as a label of the box, for screen readers that show a label but not a name
// (braille). There is no label on screen: the box's own accessible name is the text.
class TFieldCaptionAccessible : public QAccessibleObject {
public:
    explicit TFieldCaptionAccessible(QObject* link) : QAccessibleObject(link) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Box());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? Box()->accessibleName() : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        if (!(match & QAccessible::Labelled))
            return {};
        return {{QAccessible::queryAccessibleInterface(Box()), QAccessible::Labelled}};
    }

private:
    // The accessible object stands for the link, whose parent is the box it was constructed with.
    QWidget* Box() const { return static_cast<QWidget*>(object()->parent()); }
};
} // namespace

TUpDownLink::TUpDownLink(QLineEdit* box) : QObject(box) {
    setObjectName(Name());
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        // Null until a spinner is bound, and again once it is unbound or destroyed; there is then
        // no value to report.
        if (!UpDown)
            return;
        QAccessibleValueChangeEvent event(box, static_cast<int>(UpDown->PeekPosition()));
        QAccessible::updateAccessibility(&event);
    });
}

QAccessibleInterface* TUpDownLink::Caption() {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
        return made;
    // Qt makes nothing for a plain QObject, so the first query gives null; registering the caption
    // lets later queries find this one.
    auto* caption = new TFieldCaptionAccessible(this);
    QAccessible::registerAccessibleInterface(caption);
    return caption;
}

TUpDownLink* LinkOf(const QLineEdit* box) {
    // The link class has no Q_OBJECT, so the child is found by name and dynamic_cast confirms its
    // type.
    return box ? dynamic_cast<TUpDownLink*>(
                     box->findChild<QObject*>(TUpDownLink::Name(), Qt::FindDirectChildrenOnly))
               : nullptr;
}

TUpDown* BoundUpDown(const QLineEdit* box) {
    const TUpDownLink* link = LinkOf(box);
    return link ? link->UpDown.data() : nullptr;
}
