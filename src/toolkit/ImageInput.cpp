/*
 * Turns the tooltip, wheel, leave and context menu events of an image control into column tips, a
 * callback and a popup menu. The constructor filters the events of both the image and its window,
 * and eventFilter hands those it handles to ShowTip, OnWheelNotches or the two PopupMenu methods.
 * Tip lookups run from InPicture through ColumnAt to NearestColumn, whose result indexes Tips.
 */
#include "ImageInput.h"

#include "Image.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QShortcut>
#include <QToolTip>
#include <QWheelEvent>

// Both this object and the menu are children of the image, so they are deleted with it.
TImageInput::TImageInput(TImage* image, QWidget* window)
    : QObject(image), Image(image), Window(window), ContextMenu(new QMenu(image)) {
    image->installEventFilter(this);
    window->installEventFilter(this);
    // The Menu key reaches the window as a context menu request; Shift+F10 only as a key.
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    connect(shiftF10, &QShortcut::activated, this, &TImageInput::PopupMenuFromKeyboard);
}

void TImageInput::SetColumnTips(std::vector<TColumnTip> tips) {
    Tips = std::move(tips);
}

int TImageInput::NearestColumn(int x) const {
    std::vector<int> xs;
    xs.reserve(Tips.size());
    for (const TColumnTip& tip : Tips)
        xs.push_back(tip.X);
    // The member hides the free function of the same name, so the call needs the "::". xs keeps
    // the order of Tips, so the index fits both.
    return ::NearestColumn(xs, x);
}

bool TImageInput::InPicture(QPoint point) const {
    const TBitmap* bitmap = Image->Picture().Image();
    // The bitmap may be missing, or larger than the control, so the point must lie inside both.
    return bitmap && point.x() >= 0 && point.y() >= 0 && point.x() < bitmap->Width() &&
           point.y() < bitmap->Height() && Image->rect().contains(point);
}

int TImageInput::ColumnAt(QPoint point) const {
    return InPicture(point) ? NearestColumn(point.x()) : -1;
}

QString TImageInput::TipAt(QPoint point) const {
    const int column = ColumnAt(point);
    return column < 0 ? QString() : Tips[static_cast<std::size_t>(column)].Text;
}

bool TImageInput::ShowTip(QPoint point, QPoint globalPoint) {
    const int column = ColumnAt(point);
    if (column < 0) {
        QToolTip::hideText();
        return false;
    }
    // The tip holds while the pointer stays nearest to its column; beyond, the next one shows.
    int left = 0;
    // ColumnAt has already found a bitmap here. With columns at 10 and 20 in a picture 30 wide, a
    // pointer at 12 gets the band 0 to 15, as 15 is a tie and goes left.
    int right = Image->Picture().Image()->Width() - 1;
    while (left < point.x() && NearestColumn(left) != column)
        ++left;
    while (right > point.x() && NearestColumn(right) != column)
        --right;
    const QRect band(left, 0, right - left + 1, Image->Picture().Image()->Height());
    QToolTip::showText(globalPoint, Tips[static_cast<std::size_t>(column)].Text, Image, band);
    return true;
}

void TImageInput::SetMenuActions(const QList<QAction*>& actions) {
    // Deletes only actions the menu itself owns; the caller's merely leave it.
    ContextMenu->clear();
    ContextMenu->addActions(actions);
}

void TImageInput::PopupMenu(QPoint at) {
    if (ContextMenu->isVisible() || ContextMenu->isEmpty())
        return;
    QToolTip::hideText();
    ContextMenu->popup(Image->mapToGlobal(at));
}

void TImageInput::PopupMenuFromKeyboard() {
    // PopupMenu checks this too, but without the check here an open menu would have its selection
    // thrown back to the first item.
    if (ContextMenu->isVisible())
        return;
    const TBitmap* bitmap = Image->Picture().Image();
    const QSize picture = bitmap ? QSize(bitmap->Width(), bitmap->Height()) : Image->size();
    // An empty menu stays hidden after this call, so constFirst below is never reached without an
    // item.
    PopupMenu(QPoint(picture.width() / 2, picture.height() / 2));
    // Opened from the keyboard, the menu starts on its first item, so Enter chooses it.
    if (ContextMenu->isVisible())
        ContextMenu->setActiveAction(ContextMenu->actions().constFirst());
}

QImage TImageInput::PictureAtDevicePixels() const {
    const TBitmap* bitmap = Image->Picture().Image();
    if (!bitmap)
        return {};
    const QRect picture = QRect(0, 0, bitmap->Width(), bitmap->Height()) & Image->rect();
    return Image->grab(picture).toImage();
}

bool TImageInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            // An ignored tooltip event goes on to the parent widget, which may have a tip of its
            // own.
            if (!ShowTip(help->pos(), help->globalPos()))
                event->ignore();
            return true;
        }
        case QEvent::Leave:
            QToolTip::hideText();
            break;
        case QEvent::Wheel: {
            const int notches = Wheel.Add(static_cast<QWheelEvent*>(event)->angleDelta().y());
            if (notches != 0 && OnWheelNotches)
                OnWheelNotches(notches);
            // Taken even when no whole notch came of it, so nothing behind the image scrolls.
            return true;
        }
        case QEvent::ContextMenu: {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            if (request->reason() == QContextMenuEvent::Mouse)
                PopupMenu(request->pos());
            else
                PopupMenuFromKeyboard();
            return true;
        }
        default:
            break;
        }
    } else if (watched == Window && event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // Only keyboard requests count here: a right click elsewhere in the window must not open
        // the image's menu.
        PopupMenuFromKeyboard();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
