#include "Application.h"

#include "Display.h"
#include "Exceptions.h"
#include "Placement.h"
#include "ScreenReader.h"
#include "WindowFrame.h"

#ifdef QUIB_HAVE_DBUS
#include <QDBusConnection>
#endif
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

TApplication* Application = nullptr;

namespace {

BoxInterceptor& Interceptor() {
    static BoxInterceptor interceptor;
    return interceptor;
}

// How long a compositor has to follow a request to activate a window before it is taken not to:
// well under the time a user takes to go on to another program.
constexpr int kActivationAnswerMs = 50;
constexpr qint64 kShowAnewIntervalMs = 1000;

// The modal window in front of the program, if any besides the main window.
QWidget* ModalOver(const QWidget* mainWindow) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != mainWindow ? modal : nullptr;
}

// How many times the main window has lost the focus. A modal window planned to be shown anew
// before the latest of these is not: the user has moved on since.
unsigned MainWindowFocusLosses = 0;

// Whether the window system has given the main window the focus, as far as the program knows at
// this moment. On X11 Qt does not make a blocked window active, it asks for the modal window to
// be activated instead: the server is asked.
bool HasTheFocus(const QWidget* mainWindow) {
    if (HasInputFocus(mainWindow->windowHandle()))
        return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive &&
           QGuiApplication::focusWindow() == mainWindow->windowHandle() &&
           mainWindow->isActiveWindow();
}

std::function<bool()>& ActivationMayGoUnanswered() {
    static std::function<bool()> answer;
    return answer;
}

bool ActivationMayGoUnansweredHere() {
    if (const auto& answer = ActivationMayGoUnanswered())
        return answer();
    return QGuiApplication::platformName() == QLatin1String("wayland") || WindowManagerIsWlroots();
}

// A Wayland client can neither raise a window nor restore a minimised one, and a compositor
// may answer the request to activate it by only marking it urgent (sway's default, for its
// Xwayland windows too). What every compositor does bring to the front and focus is a window
// newly shown, so if the main window still has the focus once the request has been answered, the
// modal window is shown anew; it keeps its widgets, their contents, its modality and its size, and
// its place where the desktop lets a window choose it. Not more than once a second: the focus
// may reach the window shown anew later than the compositor gives it. Since a window newly
// shown takes the focus from whatever has it, nothing is shown once the main window has lost
// the focus after the plan was made, even if it has it again.
void ShowAnewIfStillBehind(QWidget* modal, const QWidget* mainWindow, unsigned lossesThen) {
    static QElapsedTimer lastShown;
    static bool deciding = false;
    const QPointer<QWidget> alive(modal);
    const auto stillWanted = [&] {
        return alive && QApplication::activeModalWidget() == modal &&
               MainWindowFocusLosses == lossesThen && HasTheFocus(mainWindow);
    };
    if (deciding || !stillWanted())
        return;
    if (lastShown.isValid() && lastShown.elapsed() < kShowAnewIntervalMs) {
        const auto wait = static_cast<int>(kShowAnewIntervalMs - lastShown.elapsed());
        QTimer::singleShot(wait, modal, [modal, mainWindow, lossesThen] {
            ShowAnewIfStillBehind(modal, mainWindow, lossesThen);
        });
        return;
    }
    // The compositor may have moved the focus since the program last read its events: they are
    // read up to now before deciding.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        deciding = true;
        QGuiApplication::sync();
        deciding = false;
        if (!stillWanted())
            return;
    }
    if (QWindow* window = modal->windowHandle()) {
        lastShown.start();
        const QRect kept = window->geometry();
        window->setVisible(false);
        window->setGeometry(kept);
        window->setVisible(true);
    }
}

// Brings a modal window back in front of the main window it blocks: restored if minimised,
// raised and activated. Where the main window can come forward (a window manager that lets the
// user focus it, a compositor that raises what it focuses), the user would otherwise be left in
// front of a window that takes no input, its dialog hidden.
void BringBack(QWidget* modal, const QWidget* mainWindow) {
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->raise();
    modal->activateWindow();
    // Decided once the compositor has had a moment to answer (its answer is read first, on
    // Wayland), and no later: a longer wait would leave the user time to go on to another
    // program before the modal window is shown anew, and a window newly shown takes the focus.
    if (ActivationMayGoUnansweredHere())
        QTimer::singleShot(kActivationAnswerMs, modal,
                           [modal, mainWindow, losses = MainWindowFocusLosses] {
                               ShowAnewIfStillBehind(modal, mainWindow, losses);
                           });
}

// Watches the main window: ends the message loop once it has really closed, exit() rather than
// quit(), which would first ask every other window to close; while a modal window is up, refuses
// a close request (as where the main window is disabled then) and answers its activation by
// bringing the modal window back; when the modal window has gone, gives the main window the
// keyboard again.
class MainCloseWatcher : public QObject {
public:
    explicit MainCloseWatcher(QWidget* form) : QObject(form), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Form)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (QWidget* modal = ModalOver(Form)) {
                event->ignore();
                BringBack(modal, Form);
                return true;
            }
            QMetaObject::invokeMethod(
                qApp,
                [form = Form] {
                    if (!form->isVisible())
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
            break;
        case QEvent::WindowActivate:
            // Only if the program still has the focus when this is handled: the user may have
            // gone on to another program meanwhile.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QWidget* modal = ModalOver(Form);
                    if (modal && (QGuiApplication::applicationState() == Qt::ApplicationActive ||
                                  HasTheFocus(Form)))
                        BringBack(modal, Form);
                },
                Qt::QueuedConnection);
            break;
        case QEvent::WindowDeactivate:
            ++MainWindowFocusLosses;
            break;
        case QEvent::WindowUnblocked:
            QMetaObject::invokeMethod(
                this, [this] { TakeKeyboard(Form); }, Qt::QueuedConnection);
            break;
        case QEvent::Show:
            // On X11 Qt answers the focus given to a blocked window by asking for the modal
            // window's activation alone, which the window manager that wlroots compositors run
            // for Xwayland leaves to a compositor that may ignore it.
            if (!WatchingFocus) {
                WatchingFocus = true;
                WhenFocusArrives(Form->windowHandle(), [this] {
                    if (QWidget* modal = ModalOver(Form);
                        modal && WindowManagerIsWlroots() && HasTheFocus(Form))
                        BringBack(modal, Form);
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After a modal window, unless another window of the program has the keyboard. A window
    // manager that focused the main window while the modal window was up thinks it still has the
    // keyboard and sends nothing when the modal window goes.
    static void TakeKeyboard(QWidget* form) {
        if (!form->isVisible() || form->isMinimized() || QApplication::activeWindow() ||
            ModalOver(form))
            return;
        if (HasInputFocus(form->windowHandle()))
            QApplication::setActiveWindow(form);
        else
            form->activateWindow();
    }

    QWidget* Form;
    bool WatchingFocus = false;
};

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

// The plain message box: no icon, one "OK" that is both default and escape button, the text
// wrapped at half the screen's width into lines of even length, centred on the user's screen.
class PlainMessageBox : public QDialog {
public:
    PlainMessageBox(const QString& caption, const QString& text, QWidget* mainWindow) {
        setWindowTitle(caption);
        SetDialogFrame(this);
        setWindowModality(Qt::ApplicationModal);
        ExposeAsAlert(this);

        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Message"));
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        const int limit = ScreenRect(mainWindow).width() / 2;
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest > limit) {
            // Then as narrow as it goes without another line, so that the last line is not a
            // character or two on its own.
            // Lines of mixed scripts differ in height by a pixel or two; a line more adds a
            // whole line's spacing.
            label->setWordWrap(true);
            const int height = label->heightForWidth(limit) + metrics.lineSpacing() / 2;
            int narrowest = limit;
            for (int low = 1; low < narrowest;) {
                const int middle = low + (narrowest - low) / 2;
                if (label->heightForWidth(middle) < height)
                    narrowest = middle;
                else
                    low = middle + 1;
            }
            label->setFixedWidth(narrowest);
        }

        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setContentsMargins(16, 16, 16, 12);
        layout->setSpacing(14);
        layout->addWidget(label);
        layout->addLayout(buttons);

        adjustSize();
        OwnByMainWindow(this, mainWindow);
        MoveCentred(this, ScreenRect(mainWindow), mainWindow);
    }
};

} // namespace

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

namespace {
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
}
} // namespace

TApplication::TApplication(int& argc, char** argv) : Qt(argc, argv) {
    Watch.End();
    // Only the main window's closing ends the program; an open About box must not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
    LoadToolkitTranslations();
#ifdef QUIB_HAVE_DBUS
    // Qt's screen reader bridge joins the session bus when the first control changes, and waits
    // for the bus to answer. Joining it here, beside the fonts and windows being made, takes
    // that wait off the start-up. Only where Qt has such a bridge: elsewhere nothing would use
    // the bus, and without one libdbus would start a bus of its own.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        BusConnector = std::thread([] { static_cast<void>(QDBusConnection::sessionBus()); });
#endif
}

TApplication::~TApplication() {
    if (BusConnector.joinable())
        BusConnector.join();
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
    form->installEventFilter(new MainCloseWatcher(form));
}

namespace {
// Runs a piece of work once, right after the window's first expose has been handled (Qt draws
// a window while handling its expose), or after a second if no expose comes.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWindow* window, std::function<void()> work)
        : QObject(window), Work(std::move(work)) {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { RunOnce(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(
                this, [this] { RunOnce(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void RunOnce() {
        if (!Work)
            return;
        const std::function<void()> work = std::exchange(Work, nullptr);
        deleteLater();
        Guard(work);
    }

    std::function<void()> Work;
};
} // namespace

int TApplication::Run() {
    std::function<void()> work = std::exchange(FirstPaintWork, nullptr);
    if (Main) {
        Main->show();
        if (work && Main->windowHandle())
            new FirstPaintWatcher(Main->windowHandle(), std::exchange(work, nullptr));
    }
    if (work) // no main window to wait for
        QTimer::singleShot(0, std::move(work));
    QApplication::exec();
    return 0;
}

void TApplication::ShowException(const std::exception& error) {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = ErrorDisplayText(QString::fromUtf8(error.what()));
    if (const BoxInterceptor& intercept = Interceptor()) {
        intercept({ShownBox::Kind::Error, AppTitle, text});
        return;
    }
    ErrorBox box(AppTitle, text, Main);
    box.exec();
}

void TApplication::ShowMessage(const QString& text) {
    if (const BoxInterceptor& intercept = Interceptor()) {
        intercept({ShownBox::Kind::Plain, AppTitle, text});
        return;
    }
    PlainMessageBox box(AppTitle, text, Main);
    box.exec();
}

void TApplication::Beep() {
    if (const BoxInterceptor& intercept = Interceptor()) {
        intercept({ShownBox::Kind::Beep, QString(), QString()});
        return;
    }
    QApplication::beep();
}

void TApplication::SetBoxInterceptor(BoxInterceptor interceptor) {
    Interceptor() = std::move(interceptor);
}

void SetActivationMayGoUnanswered(std::function<bool()> answer) {
    ActivationMayGoUnanswered() = std::move(answer);
}

QString ErrorDisplayText(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + QLatin1Char('.');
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

const char* const kUnknownErrorMessage = "予期しないエラーが発生しました";

void HandleEventError(const std::exception_ptr& error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            if (!Application)
                throw;
            Application->ShowException(e);
        } catch (...) {
            const Exception unknown(kUnknownErrorMessage);
            if (!Application)
                throw unknown;
            Application->ShowException(unknown);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quib: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quib: %s\n", kUnknownErrorMessage);
    }
}
