#pragma once
// What an image control does with the pointer and the keyboard besides showing its picture: a
// tooltip for the column nearest the pointer, a context menu (right click, the Menu key,
// Shift+F10) and the wheel in whole notches. Nothing here draws; the picture stays as it is.
#include "Layout.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QWidget;
class TImage;

// A tooltip for the part of the picture nearer to one column than to any other.
struct TColumnTip {
    int X = 0; // the column's x in the picture
    QString Text;
};

class TImageInput : public QObject {
    Q_OBJECT
public:
    // Serves the image for as long as it exists. The keyboard opens the menu anywhere in the
    // window, where the image's menu is the only one.
    TImageInput(TImage* image, QWidget* window);

    void SetColumnTips(std::vector<TColumnTip> tips);
    // The tip whose column is nearest to x, the left one of two as near; -1 when there is none.
    int NearestColumn(int x) const;
    // The tooltip the pointer at this point of the image shows; empty outside the picture.
    QString TipAt(QPoint point) const;

    // The context menu's items; they are the caller's.
    void SetMenuActions(const QList<QAction*>& actions);
    QMenu* Menu() const { return ContextMenu; }
    // Opens the menu at a point of the image, or where the keyboard opens it: on the middle of
    // the picture. Does nothing while it is open.
    void PopupMenu(QPoint at);
    void PopupMenuFromKeyboard();

    // Called with the whole notches of each wheel movement over the image: positive up.
    std::function<void(int)> OnWheelNotches;

    // The picture as the screen shows it, at its device pixels.
    QImage PictureAtDevicePixels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InPicture(QPoint point) const;
    // The column whose tip the pointer at this point shows; -1 outside the picture.
    int ColumnAt(QPoint point) const;
    bool ShowTip(QPoint point, QPoint globalPoint);

    TImage* Image;
    QWidget* Window;
    QMenu* ContextMenu;
    std::vector<TColumnTip> Tips;
    TWheelNotches Wheel;
};
