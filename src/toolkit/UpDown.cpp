#include "UpDown.h"

#include "EventGuard.h"
#include "QtText.h"
#include "SpinButton.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace {
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("増やす")
                                                   : QStringLiteral("減らす"));
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), Up(MakeArrow(this, Qt::UpArrow)), Down(MakeArrow(this, Qt::DownArrow)) {
    Up->setObjectName(QStringLiteral("Up"));
    Down->setObjectName(QStringLiteral("Down"));
    // The arrows act on press and again on every auto-repeat, not on release.
    connect(Up, &QToolButton::pressed, this, [this] { ArrowPress(+1); });
    connect(Down, &QToolButton::pressed, this, [this] { ArrowPress(-1); });
    setFocusPolicy(Qt::NoFocus);
}

void TUpDown::Associate(QLineEdit* buddy) {
    QLineEdit* const previous = Box;
    if (Box)
        Box->removeEventFilter(this);
    Box = buddy;
    Composing.clear();
    if (Box) {
        Box->installEventFilter(this);
        // A hint only: letters and signs may still be typed, and are read as the rules say.
        Box->setInputMethodHints(Box->inputMethodHints() | Qt::ImhPreferNumbers);
        Box->setText(Format(Rules.Value()));
    }
    if (previous && previous != Box)
        FollowUpDownBinding(previous, nullptr);
    FollowUpDownBinding(Box, this);
}

namespace {
std::string GroupSeparator() {
    return QLocale::system().groupSeparator().toStdString();
}
} // namespace

void TUpDown::SetMin(int value) {
    Rules.Min = static_cast<qint16>(value);
}

void TUpDown::SetMax(int value) {
    Rules.Max = static_cast<qint16>(value);
}

void TUpDown::SetThousands(bool on) {
    Rules.Thousands = on;
    if (Box)
        Box->setText(Format(Position()));
}

qint16 TUpDown::Position() const {
    return Box ? Rules.Read(Box->text().toStdString(), GroupSeparator()) : Rules.Value();
}

qint16 TUpDown::PeekPosition() const {
    return Box ? Rules.Peek(Box->text().toStdString(), GroupSeparator()) : Rules.Value();
}

void TUpDown::SetPosition(int value) {
    const auto proposed = static_cast<qint16>(value);
    if (proposed == Position())
        return;
    if (Request(proposed, UpDownDirection::updNone))
        Take(proposed);
}

void TUpDown::CommitComposition() {
    if (!Box || Composing.isEmpty())
        return;
    const QString shown = Composing;
    CommitSeen = false;
    // The input method commits its own composition, as it would when the focus moves. Input
    // methods answer different requests: IBus a commit, fcitx5 only a reset (which commits what
    // it shows); each of them once, so the reset is asked only of one that has not committed.
    if (Box->hasFocus()) {
        QGuiApplication::inputMethod()->commit();
        if (!CommitSeen)
            QGuiApplication::inputMethod()->reset();
    }
    // An input method that dropped its composition, or none that answered: commit what the box
    // showed.
    if (!CommitSeen) {
        QInputMethodEvent commit;
        commit.setCommitString(shown);
        QCoreApplication::sendEvent(Box, &commit);
    }
    Composing.clear();
}

void TUpDown::ArrowPress(int delta) {
    CommitComposition();
    const int proposed = Position() + delta;
    bool allowed = true;
    try {
        allowed = Request(proposed, delta > 0 ? UpDownDirection::updUp : UpDownDirection::updDown);
    } catch (...) {
        // The box is modal: stop the auto-repeat first, or the held arrow would keep firing.
        Up->setDown(false);
        Down->setDown(false);
        HandleEventError(std::current_exception());
    }
    if (allowed)
        Take(proposed);
}

bool TUpDown::Request(int proposed, UpDownDirection direction) {
    bool allow = true;
    if (OnChangingEx)
        OnChangingEx(this, allow, static_cast<qint16>(proposed), direction);
    return allow;
}

void TUpDown::Take(int value) {
    const qint16 taken = Rules.Take(value);
    if (Box) {
        const QString text = Format(taken);
        if (Box->text() != text)
            Box->setText(text);
    }
}

QString TUpDown::Format(int value) const {
    return ToQString(Rules.Format(value, GroupSeparator()));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Box && event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        Composing = input->preeditString();
        if (!input->commitString().isEmpty())
            CommitSeen = true;
    }
    // A double click in the box ends a composition there: the box drops what it showed and
    // leaves the rest to the input method, whose answer comes as an input method event.
    if (watched == Box && event->type() == QEvent::MouseButtonDblClick)
        Composing.clear();
    if (watched == Box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            ArrowPress(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    Up->setGeometry(0, 0, width(), half);
    Down->setGeometry(0, half, width(), height() - half);
}
