#pragma once
// A panel: a bevelled frame that groups the controls placed on it. Screen readers announce it
// as a panel under its accessible name, not as a window frame.
#include <QFrame>

class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
};
