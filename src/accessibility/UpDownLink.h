#pragma once
// The link between an edit box and the up-down spinner bound to it, as screen readers need it: a
// child of the box that knows the spinner, tells each new value, and carries the field's caption.
#include <QObject>
#include <QPointer>
#include <QString>

class QAccessibleInterface;
class QLineEdit;
class TUpDown;

// The box's link to its spinner, a child of the box: it lives as long as the box, forgets a
// spinner that is destroyed, and tells screen readers the new value whenever the box's text
// changes, whether a step, code or the user's typing changed it.
class TUpDownLink : public QObject {
public:
    static QString Name() { return QStringLiteral("UpDownLink"); }

    explicit TUpDownLink(QLineEdit* box);

    // The accessible object of the box's caption, made on first use; Qt deletes it with the link.
    QAccessibleInterface* Caption();

    QPointer<TUpDown> UpDown;
};

// The box's link, if it has one, and the spinner bound to it, if any.
TUpDownLink* LinkOf(const QLineEdit* box);
TUpDown* BoundUpDown(const QLineEdit* box);
