#include "SpinButton.h"

#include "EventGuard.h"
#include "Roles.h"
#include "UpDown.h"
#include "UpDownLink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

class TSpinButtonAccessible : public QAccessibleWidget,
                              public QAccessibleValueInterface,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit TSpinButtonAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    // Labelled by the field's caption, besides whatever labels the box otherwise.
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label)
            if (TUpDownLink* link = LinkOf(Box()))
                relations.append({link->Caption(), QAccessible::Label});
        return relations;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return Box()->text();
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value)
            Box()->setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    // The value is what the spinner would report: the number in the box while it is a valid
    // one. Looking does not make the spinner remember a number, so a screen reader changes
    // nothing the program does.
    QVariant currentValue() const override {
        const TUpDown* updown = BoundUpDown(Box());
        return updown ? QVariant(static_cast<int>(updown->PeekPosition())) : QVariant();
    }

    // Set as from code: the spinner's change request runs, and an error it raises goes to the
    // error display like one from a key press.
    void setCurrentValue(const QVariant& value) override {
        if (TUpDown* updown = BoundUpDown(Box()))
            Guard([&] { updown->SetPosition(value.toInt()); });
    }

    // The limits as the spinner applies them, also when Min was set above Max.
    QVariant minimumValue() const override {
        const TUpDown* updown = BoundUpDown(Box());
        return updown ? QVariant(static_cast<int>(std::min(updown->Min(), updown->Max())))
                      : QVariant();
    }

    QVariant maximumValue() const override {
        const TUpDown* updown = BoundUpDown(Box());
        return updown ? QVariant(static_cast<int>(std::max(updown->Min(), updown->Max())))
                      : QVariant();
    }

    QVariant minimumStepSize() const override { return 1; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Box()->hasSelectedText()) {
            *startOffset = Box()->selectionStart();
            *endOffset = Box()->selectionEnd();
        }
    }

    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }

    // An edit box has one selection at most.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Box()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Box()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset)
            return {};
        return Box()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(Box()->text().size()); }

    // Where the box draws the character, in screen coordinates: its text area (the style's
    // contents rectangle less the text margins and the box's own two pixels on either side),
    // the text aligned in it as the box aligns it.
    QRect characterRect(int offset) const override {
        const QLineEdit* box = Box();
        const QString text = box->text();
        if (offset < 0 || offset >= text.size())
            return {};
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        option.lineWidth =
            box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box)
                            : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QRect area = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins())
                               .adjusted(2, 0, -2, 0);
        const QFontMetrics metrics = box->fontMetrics();
        const int textWidth = metrics.horizontalAdvance(text);
        const Qt::Alignment alignment =
            QStyle::visualAlignment(box->layoutDirection(), box->alignment());
        int x = area.left();
        if (alignment & Qt::AlignRight)
            x = area.right() + 1 - textWidth;
        else if (alignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - textWidth) / 2;
        x += metrics.horizontalAdvance(text.left(offset));
        int y = area.top() + (area.height() - metrics.height()) / 2;
        if (alignment & Qt::AlignTop)
            y = area.top();
        else if (alignment & Qt::AlignBottom)
            y = area.bottom() + 1 - metrics.height();
        const QRect local(x, y, metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
        return {box->mapToGlobal(local.topLeft()), local.size()};
    }

    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        Box()->setCursorPosition(endIndex);
        Box()->setCursorPosition(startIndex);
    }

    // Plain text: no attributes anywhere.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    void deleteText(int startOffset, int endOffset) override {
        Box()->setText(Box()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override {
        Box()->setText(Box()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Box()->setText(Box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* Box() const { return static_cast<QLineEdit*>(widget()); }
};

// A stock spin box tells screen readers nothing of its text's selection, so they do not speak
// the selection that comes and goes as the focus enters and leaves the box. A bound box keeps
// the same silence; its selection can still be read.
QAccessible::UpdateHandler NextUpdateHandler = nullptr;

void QuietSelectionUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextSelectionChanged &&
        BoundUpDown(qobject_cast<QLineEdit*>(event->object())))
        return;
    if (NextUpdateHandler) {
        NextUpdateHandler(event);
        return;
    }
    // Qt's own delivery runs when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(QuietSelectionUpdate);
}

} // namespace

QAccessibleInterface* SpinButtonFor(QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    return BoundUpDown(box) ? new TSpinButtonAccessible(box) : nullptr;
}

void FollowUpDownBinding(QLineEdit* box, TUpDown* updown) {
    UseProgramRoles();
    // In front of whatever handler was installed since (tests install their own).
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler(QuietSelectionUpdate);
    if (before != QuietSelectionUpdate)
        NextUpdateHandler = before;
    if (!box)
        return;
    TUpDownLink* link = LinkOf(box);
    if (!link)
        link = new TUpDownLink(box);
    link->UpDown = updown;
    // An accessible object made before the binding changed (Qt makes one as soon as a screen
    // reader hears of the box) has the wrong kind; the next query makes the right one.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(box);
    const bool spinButton = current && current->role() == QAccessible::SpinBox;
    if (current && spinButton != (updown != nullptr))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}
