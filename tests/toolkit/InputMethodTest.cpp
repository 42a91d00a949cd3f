// The spinner's arrow clicked while an input method composes in its box, with an input method
// of each kind that Linux desktops run: the composition is taken once, as the user sees it.
// The input method is a platform input context of this program, chosen with QT_IM_MODULE
// before the application object exists (CTest passes it), as fcitx5's or IBus's would be.
#include "UpDown.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <QtPlugin>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

#include <gmock/gmock.h>

namespace {

// Which request makes the input method give up its composition, and how.
enum class Answer {
    CommitsOnCommit,      // IBus: a commit commits it, a reset drops it
    CommitsOnReset,       // fcitx5: a commit is ignored, a reset commits it
    DropsSilently,        // a reset drops it and the box is not told
    DropsAndClearsTheBox, // a reset drops it and the box's composition is cleared
};

class TestInputContext : public QPlatformInputContext {
public:
    bool isValid() const override { return true; }

    // The user types: the input method composes in the focused box.
    void Compose(const QString& text) {
        Composition = text;
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &composing);
    }

    void commit() override {
        if (Behaviour == Answer::CommitsOnCommit)
            Commit();
    }

    void reset() override {
        if (Behaviour == Answer::CommitsOnReset) {
            Commit();
        } else if (Behaviour == Answer::DropsAndClearsTheBox && !Composition.isEmpty()) {
            Composition.clear();
            QInputMethodEvent cleared;
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &cleared);
        } else {
            Composition.clear();
        }
    }

    Answer Behaviour = Answer::CommitsOnCommit;
    QString Composition;

private:
    void Commit() {
        if (Composition.isEmpty())
            return;
        QInputMethodEvent commit;
        commit.setCommitString(Composition);
        Composition.clear();
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    }
};

TestInputContext* Context = nullptr;

} // namespace

class TestInputContextPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "TestInputContext.json")

public:
    QPlatformInputContext* create(const QString& /*key*/, const QStringList& /*params*/) override {
        Context = new TestInputContext;
        return Context;
    }
};

Q_IMPORT_PLUGIN(TestInputContextPlugin)

namespace {

TEST(InputMethod, AnArrowClickTakesTheCompositionOnceWhicheverRequestTheInputMethodAnswers) {
    ASSERT_NE(Context, nullptr) << "QT_IM_MODULE=quib-test did not load the test input method";
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"commits on a commit", Answer::CommitsOnCommit},
        {"commits on a reset", Answer::CommitsOnReset},
        {"drops it silently", Answer::DropsSilently},
        {"drops it and clears the box", Answer::DropsAndClearsTheBox},
    };
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setGeometry(0, 0, 57, 20);
    auto* spin = new TUpDown(&window);
    spin->setGeometry(57, 0, 16, 20);
    spin->SetMin(1899);
    spin->SetMax(2200);
    spin->SetThousands(false);
    spin->Associate(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    ASSERT_EQ(QGuiApplication::focusObject(), box);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Context->Behaviour = c.answer;
        spin->SetPosition(2000);
        box->selectAll();
        Context->Compose(QStringLiteral("１９７０"));
        QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
        EXPECT_EQ(box->text(), QStringLiteral("1971"));
        EXPECT_EQ(spin->Position(), 1971);
        // The input method has nothing left to give the box when the focus leaves it later.
        Context->reset();
        EXPECT_EQ(box->text(), QStringLiteral("1971"));
    }
}

} // namespace

#include "InputMethodTest.moc"
