#include "MessageBoxes.h"

#include "Application.h"
#include "Placement.h"
#include "PlainMessageBox.h"
#include "Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QShowEvent>
#include <QWidget>

#include <utility>

namespace {

BoxInterceptor& Interceptor() {
    static BoxInterceptor interceptor;
    return interceptor;
}

// Hands the box to the interceptor, if one is set; then it is not shown.
bool Intercepted(const ShownBox& box) {
    if (const BoxInterceptor& intercept = Interceptor()) {
        intercept(box);
        return true;
    }
    return false;
}

// The error display: the system's message box with the stop icon, centred on the user's screen
// as the plain box is, once it has taken its final size on showing.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& caption, const QString& text, QWidget* mainWindow)
        : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok),
          MainWindow(mainWindow) {
        setWindowModality(Qt::ApplicationModal);
        OwnByMainWindow(this, mainWindow);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            MoveCentred(this, ScreenRect(MainWindow), MainWindow);
    }

private:
    QWidget* MainWindow;
};

} // namespace

void TApplication::ShowException(const std::exception& error) {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = ErrorDisplayText(QString::fromUtf8(error.what()));
    if (Intercepted({ShownBox::Kind::Error, AppTitle, text}))
        return;
    ErrorBox box(AppTitle, text, Main);
    box.exec();
}

void TApplication::ShowMessage(const QString& text) {
    if (Intercepted({ShownBox::Kind::Plain, AppTitle, text}))
        return;
    TPlainMessageBox box(AppTitle, text, Main);
    box.exec();
}

void TApplication::Beep() {
    if (Intercepted({ShownBox::Kind::Beep, QString(), QString()}))
        return;
    QApplication::beep();
}

void TApplication::SetBoxInterceptor(BoxInterceptor interceptor) {
    Interceptor() = std::move(interceptor);
}

QString ErrorDisplayText(const QString& message) {
    return QString::fromStdString(::ErrorDisplayText(message.toStdString()));
}

void ShowMessage(const QString& text) {
    if (Application)
        Application->ShowMessage(text);
}

void ShowMessage(const std::string& utf8) {
    ShowMessage(QString::fromStdString(utf8));
}

void MessageBeep() {
    if (Application)
        Application->Beep();
}
