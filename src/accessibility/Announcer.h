#pragma once
// Texts screen readers speak without the focus moving.
#include <QString>
#include <QWidget>

// A status object that is never drawn: each text it is given is spoken as a notification while
// its window is the active one, or as soon as that window next becomes active, so that a change
// made before the user is there (at start-up, behind a dialog) is heard when they arrive. Only
// the latest text waits.
class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget* window);

    void Announce(const QString& text);
    const QString& Text() const { return Said; }
    // A text is waiting for the window to become active.
    bool Pending() const { return Waiting; }

signals:
    // The text has just been handed to screen readers.
    void Spoken(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Speak();

    QString Said;
    bool Waiting = false;
};

class QAccessibleInterface;
// What screen readers see of the announcer: a notification whose name is the latest text.
QAccessibleInterface* AnnouncementAccessible(TAnnouncer* announcer);
