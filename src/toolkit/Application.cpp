#include "Application.h"

#include "DisplayCheck.h"
#include "FirstPaint.h"
#include "ModalKeeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <utility>

TApplication* Application = nullptr;

namespace {
QtMessageHandler PreviousHandler = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        ReportNoDisplay("no platform plugin of Qt could start" +
                        (platform.isEmpty() ? std::string()
                                            : " (QT_QPA_PLATFORM=" + platform.toStdString() + ")"));
        std::_Exit(kNoDisplayExitStatus);
    }
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

// Qt's own texts (an edit box's menu, a standard button) in the user's language, as the rest of
// the desktop shows them. The program's own texts are Japanese in every locale: the catalogue
// holds none of them.
void LoadToolkitTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // The catalogue of a right-to-left language would turn the whole window around; the
    // interface is Japanese, written left to right, whatever language Qt's own texts are in.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Ends the message loop once the main window has really closed: exit() rather than quit(), which
// would first ask every other window to close.
class MainWindowCloseEndsLoop : public QObject {
public:
    explicit MainWindowCloseEndsLoop(QWidget* form) : QObject(form), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Form && event->type() == QEvent::Close)
            QMetaObject::invokeMethod(
                qApp,
                [form = Form] {
                    if (!form->isVisible())
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* Form;
};
} // namespace

StartupWatch::StartupWatch() {
    PreviousHandler = qInstallMessageHandler(StartupMessage);
}

StartupWatch::~StartupWatch() {
    End();
}

void StartupWatch::End() {
    if (!Watching)
        return;
    qInstallMessageHandler(PreviousHandler);
    Watching = false;
}

TApplication::TApplication(int& argc, char** argv) : Qt(argc, argv) {
    Watch.End();
    // Only the main window's closing ends the program; an open About box must not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
    LoadToolkitTranslations();
}

TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString& title) {
    AppTitle = title;
    // Not the display name: Qt would append it to every window's caption.
    QCoreApplication::setApplicationName(title);
}

void TApplication::Register(QWidget* form) {
    if (Main)
        return;
    Main = form;
    form->installEventFilter(new MainWindowCloseEndsLoop(form));
    // Installed last, so it sees a close request first and can refuse it.
    KeepModalWindowsInFront(form);
}

int TApplication::Run() {
    std::function<void()> work = std::exchange(FirstPaintWork, nullptr);
    if (Main) {
        Main->show();
        if (work && Main->windowHandle())
            AfterFirstPaintOf(Main->windowHandle(), std::exchange(work, nullptr));
    }
    if (work) // no main window to wait for
        QTimer::singleShot(0, std::move(work));
    QApplication::exec();
    return 0;
}
