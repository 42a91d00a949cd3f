#pragma once
// An up-down spinner bound to an edit box.
//
// The value rules are TSpinnerValue's (Spinner.h), with the locale's group separator: a signed
// 16-bit value shown in the buddy box, read back from it while it holds a number within the
// limits, else the last value taken or read.
//
// A change request comes from an arrow press (a click on an arrow, or Up/Down in the box) or
// from SetPosition. A proposal equal to the current value does nothing. Otherwise OnChangingEx
// runs first; unless it clears AllowChange the spinner takes the value, kept within Min..Max
// (or wrapped round with Wrap on), and shows it in its box. An error the handler raises during
// an arrow press goes to the error display and the step still takes place; from SetPosition it
// leaves to the caller and the value stays.
//
// An arrow press first commits the input method's composition in progress in the box. The box
// asks input methods for numbers.
#include "Spinner.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

enum class UpDownDirection { updNone, updUp, updDown };

class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool Wrap READ Wrap WRITE SetWrap)
    Q_PROPERTY(bool Thousands READ Thousands WRITE SetThousands)

public:
    using ChangingEx = std::function<void(QObject* Sender, bool& AllowChange, qint16 NewValue,
                                          UpDownDirection Direction)>;

    explicit TUpDown(QWidget* parent = nullptr);

    // Binds the spinner to its edit box and shows the current value there.
    void Associate(QLineEdit* buddy);
    QLineEdit* Buddy() const { return Box; }

    qint16 Min() const { return Rules.Min; }
    void SetMin(int value);
    // Changes the limit only; the current value is left as it is.
    qint16 Max() const { return Rules.Max; }
    void SetMax(int value);
    qint16 Position() const;
    // What Position() would report now, without remembering a number read from the box: for
    // onlookers such as screen readers, which must not change what the spinner reports later.
    qint16 PeekPosition() const;
    void SetPosition(int value);
    bool Wrap() const { return Rules.Wrap; }
    void SetWrap(bool on) { Rules.Wrap = on; }
    bool Thousands() const { return Rules.Thousands; }
    void SetThousands(bool on);

    ChangingEx OnChangingEx;

    // Ends the input method's composition in progress in the box, keeping what it shows as
    // typed text, so that what is read next is what the user sees.
    void CommitComposition();

    QToolButton* UpButton() const { return Up; }
    QToolButton* DownButton() const { return Down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrowPress(int delta);
    // Runs the change request; returns false when the handler vetoed it.
    bool Request(int proposed, UpDownDirection direction);
    void Take(int value);
    QString Format(int value) const;

    QToolButton* Up;
    QToolButton* Down;
    QLineEdit* Box = nullptr;
    // Position() remembers what it reads, as the spinner does.
    mutable TSpinnerValue Rules;
    // The input method's text being composed in the box, not yet part of its text.
    QString Composing;
    // Whether the input method has committed text in the box since CommitComposition asked it to.
    bool CommitSeen = false;
};
