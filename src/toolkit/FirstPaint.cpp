/*
 * Runs deferred work once, on the window's expose or a one-second timer, whichever comes first.
 * The watcher is the window's child, so if the window is destroyed earlier the work is dropped.
 */
#include "FirstPaint.h"

#include "EventGuard.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWindow* window, std::function<void()> work)
        : QObject(window), Work(std::move(work)) {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { RunOnce(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued because a filter sees the expose before the window handles it.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(
                this, [this] { RunOnce(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void RunOnce() {
        if (!Work)
            return;
        // Emptied before the call, so a later expose or the timer finds nothing to run.
        const std::function<void()> work = std::exchange(Work, nullptr);
        deleteLater();
        Guard(work);
    }

    std::function<void()> Work;
};
} // namespace

void AfterFirstPaintOf(QWindow* window, std::function<void()> work) {
    new FirstPaintWatcher(window, std::move(work));
}
