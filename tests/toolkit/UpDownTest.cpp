// The up-down spinner bound to an edit box, driven through its arrows and its box.
#include "UpDown.h"
#include "BoxRecorder.h"
#include "Exceptions.h"

#include <QAccessible>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Drives a spinner bound to an edit box by mouse, keys, direct calls and the accessibility
// interface, and compares the box's text, the value the spinner reports and the changes its
// handler was asked about. The fixture's handler records every request as a value and a direction,
// then refuses or throws as the test's flags say. Errors that reach the error display are caught
// by the box recorder instead of opening a window. Reading the position can itself make the
// spinner remember a typed number, so the order of reads matters in several tests.
struct Request {
    qint16 value;
    UpDownDirection direction;
    bool operator==(const Request&) const = default;
};

class Spinner : public ::testing::Test {
protected:
    // The range is 1 to 31 and the start value 10. The handler is attached last, so setting up the
    // position and the binding leaves the request list empty.
    Spinner() {
        box = new QLineEdit(&window);
        box->setGeometry(0, 0, 57, 20);
        spin = new TUpDown(&window);
        spin->setGeometry(57, 0, 15, 20);
        spin->SetMin(1);
        spin->SetMax(31);
        spin->SetPosition(10);
        spin->Associate(box);
        spin->OnChangingEx = [this](QObject* sender, bool& allow, qint16 value,
                                    UpDownDirection direction) {
            EXPECT_EQ(sender, spin);
            // Recorded before the veto and the throw, so refused and failing requests are listed
            // too.
            requests.push_back({value, direction});
            if (veto)
                allow = false;
            if (fail)
                throw EConvertError("'x' は整数ではありません");
        };
        window.show();
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Replaces the box's text through key events, as a user would. The explicit Delete matters for
    // an empty text: no key follows then, and the old text would otherwise stay.
    void Type(const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    QWidget window;
    QLineEdit* box;
    TUpDown* spin;
    std::vector<Request> requests;
    bool veto = false;
    bool fail = false;
    BoxRecorder boxes;
};

TEST_F(Spinner, ArrowsAndKeysProposeOneStepThenTakeAndShowTheValue) {
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    // A request carries the value the spinner would move to, not the step: 10 goes up to 11 and
    // 12, then down to 11, 10 and 9.
    EXPECT_EQ(requests, (std::vector<Request>{{11, UpDownDirection::updUp},
                                              {12, UpDownDirection::updUp},
                                              {11, UpDownDirection::updDown},
                                              {10, UpDownDirection::updDown},
                                              {9, UpDownDirection::updDown}}));
    EXPECT_EQ(spin->Position(), 9);
    EXPECT_EQ(box->text(), QStringLiteral("9"));
}

TEST_F(Spinner, SetPositionRunsTheHandlerOnlyForADifferentValue) {
    spin->SetPosition(10);
    EXPECT_TRUE(requests.empty());
    spin->SetPosition(20);
    // A value set by the program has no direction, which tells the handler it did not come from an
    // arrow.
    EXPECT_EQ(requests, (std::vector<Request>{{20, UpDownDirection::updNone}}));
    EXPECT_EQ(box->text(), QStringLiteral("20"));
}

TEST_F(Spinner, VetoKeepsTheValue) {
    veto = true;
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    spin->SetPosition(25);
    // Both attempts, 11 from the arrow and 25 from the call, were asked about and refused.
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(spin->Position(), 10);
    EXPECT_EQ(box->text(), QStringLiteral("10"));
}

// The handler sees the value before it is limited: Down at 1 proposes 0 and Up at 31 proposes 32,
// and allowing them still leaves the position at 1 and 31. A handler must therefore cope with
// values one step outside the range.
TEST_F(Spinner, ArrowAtALimitProposesBeyondItButStaysWithin) {
    spin->SetPosition(1);
    // Moving to the limit was itself a request, so the list is emptied before the arrow is tried.
    requests.clear();
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(requests, (std::vector<Request>{{0, UpDownDirection::updDown}}));
    EXPECT_EQ(spin->Position(), 1);
    spin->SetPosition(31);
    requests.clear();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(requests, (std::vector<Request>{{32, UpDownDirection::updUp}}));
    EXPECT_EQ(spin->Position(), 31);
    EXPECT_EQ(box->text(), QStringLiteral("31"));
}

// Surrounding spaces and a plus sign are accepted; letters, an empty box, a fraction and numbers
// outside 1 to 31 are not. The cases depend on their order, because a rejected text reports what
// the previous accepted one left: "1.5" gives 5 only because "+5" came before it.
TEST_F(Spinner, FollowsAnIntegerTypedInRangeAndOtherwiseReportsItsLastValue) {
    struct Case {
        const char* typed;
        int reported;
    };
    // Starting from 10 each time; "7" is read and remembered before the next case.
    const Case cases[] = {{"7", 7}, {"abc", 7},   {"", 7},   {"40", 7},
                          {"0", 7}, {" 12 ", 12}, {"+5", 5}, {"1.5", 5}};
    for (const Case& c : cases) {
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(spin->Position(), c.reported) << "typed '" << c.typed << "'";
    }
    // The next arrow steps from the reported value and replaces the text.
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(box->text(), QStringLiteral("6"));
}

TEST_F(Spinner, SettingMaxChangesTheLimitOnly) {
    spin->SetPosition(31);
    spin->SetMax(28);
    EXPECT_EQ(box->text(), QStringLiteral("31"));
    // "31" is now out of range, so the spinner reports the value it last held.
    EXPECT_EQ(spin->Position(), 31);
    // One step up from 31 is 32, which the new limit brings down to 28, so an Up key lowers the
    // shown value here.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), QStringLiteral("28"));
}

// An error from the handler is not a veto: allow is still true when it throws, so the two steps go
// from 10 to 11 to 12, with one error box for each.
TEST_F(Spinner, HandlerErrorOnAnArrowIsShownAndTheStepStillHappens) {
    fail = true;
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Error);
    EXPECT_EQ(boxes.Boxes[0].text, QStringLiteral("'x' は整数ではありません."));
}

// Unlike an arrow, a direct call has a caller to tell. The exception passes through before the
// value is taken, so nothing changes and no error box appears.
TEST_F(Spinner, HandlerErrorFromSetPositionLeavesToTheCallerAndTheValueStays) {
    fail = true;
    EXPECT_THROW(spin->SetPosition(20), EConvertError);
    EXPECT_EQ(spin->Position(), 10);
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(Spinner, HeldArrowRepeatsAndAnErrorStopsTheRepeat) {
    QTest::mousePress(spin->UpButton(), Qt::LeftButton);
    // Long enough for the delay before repeating and at least one repeat. The exact number depends
    // on timing, so only a lower bound is checked.
    QTest::qWait(800);
    QTest::mouseRelease(spin->UpButton(), Qt::LeftButton);
    EXPECT_GE(requests.size(), 2u);

    requests.clear();
    fail = true;
    QTest::mousePress(spin->UpButton(), Qt::LeftButton);
    QTest::qWait(800);
    QTest::mouseRelease(spin->UpButton(), Qt::LeftButton);
    // The button was held just as long as before, but the first request threw, so no second
    // request or error box followed.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(boxes.Boxes.size(), 1u);
}

// Grouping is on without being asked for. The spinner here has no handler, and its range stays
// within the 16-bit values that requests carry.
TEST(SpinnerDigits, GroupingShowsOnlyWhenThousandsIsOn) {
    QLineEdit box;
    TUpDown spin;
    spin.SetMin(-30000);
    spin.SetMax(30000);
    spin.Associate(&box);
    // Builds the expected text with the system locale's own separator, so the test does not depend
    // on the machine's regional settings.
    const auto grouped = [](const char* high, const char* low) {
        return QLatin1String(high) + QLocale::system().groupSeparator() + QLatin1String(low);
    };
    const struct {
        int Value;
        QString Text;
    } cases[] = {
        {1234, grouped("1", "234")},  {-30000, grouped("-30", "000")}, {999, QStringLiteral("999")},
        {-12, QStringLiteral("-12")}, {0, QStringLiteral("0")},
    };
    for (const auto& c : cases) {
        spin.SetPosition(c.Value);
        EXPECT_EQ(box.text(), c.Text);
    }
    // Grouped text must also be readable: 2 and 345 around a separator count as 2345.
    box.setText(grouped("2", "345"));
    EXPECT_EQ(spin.Position(), 2345);
    // Switching grouping off rewrites the shown text at once, without a new position being set.
    spin.SetThousands(false);
    EXPECT_EQ(box.text(), QStringLiteral("2345"));
    spin.SetPosition(-1000);
    EXPECT_EQ(box.text(), QStringLiteral("-1000"));
}

// What a screen reader sees of the box: a spin button with the spinner's value and limits.
QAccessibleInterface* Accessible(QObject* object) {
    // Qt keeps the returned interface in its own cache and owns it, so callers must not delete it.
    // Asking again for the same object gives the interface currently registered for it.
    return QAccessible::queryAccessibleInterface(object);
}

// Role, value and limits are compared as one, so a single check shows whether the box presents
// itself as a spin button or as a plain edit box.
struct Reading {
    QAccessible::Role role;
    QVariant value, minimum, maximum;
    bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& r, std::ostream* out) {
    *out << "role " << r.role << " value " << r.value.toString().toStdString() << " in "
         << r.minimum.toString().toStdString() << ".." << r.maximum.toString().toStdString();
}

Reading Read(QObject* box) {
    QAccessibleInterface* accessible = Accessible(box);
    QAccessibleValueInterface* value = accessible->valueInterface();
    // A box without a spinner offers no value interface. The three values then stay invalid, which
    // differs from a value of 0.
    if (!value)
        return {accessible->role(), {}, {}, {}};
    return {accessible->role(), value->currentValue(), value->minimumValue(),
            value->maximumValue()};
}

TEST_F(Spinner, ScreenReadersSeeTheBoxAsASpinButtonWithTheSpinnersValueAndLimits) {
    box->setAccessibleName(QStringLiteral("日"));
    EXPECT_EQ(Accessible(box)->text(QAccessible::Name), QStringLiteral("日"));
    EXPECT_EQ(Read(box), (Reading{QAccessible::SpinBox, 10, 1, 31}));
    EXPECT_EQ(Accessible(box)->valueInterface()->minimumStepSize(), 1);
    EXPECT_TRUE(Accessible(box)->state().editable);
    EXPECT_TRUE(Accessible(box)->state().focusable);

    // Live: steps, typed text (what the spinner reports) and new limits.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(Read(box).value, 11);
    Type(QStringLiteral("25"));
    EXPECT_EQ(Read(box).value, 25);
    spin->SetMax(28);
    // The typed 25 is still within the new limit of 28, so only the maximum changes.
    EXPECT_EQ(Read(box), (Reading{QAccessible::SpinBox, 25, 1, 28}));
    // The arrows stay buttons of their own.
    EXPECT_EQ(Accessible(spin->UpButton())->role(), QAccessible::Button);
}

TEST_F(Spinner, AScreenReaderLookingChangesNothingTheSpinnerReportsLater) {
    // The spinner remembers a typed number only when the program reads it; a screen reader
    // reading the value at every keystroke must not make it remember "3".
    Type(QStringLiteral("3"));
    // The typed 3 is in range and is reported, but this read must leave the remembered value at
    // 10. Had it been stored, the unreadable "abc" below would give 3 instead of 10.
    EXPECT_EQ(Read(box).value, 3);
    Type(QStringLiteral("abc"));
    EXPECT_EQ(Read(box).value, 10);
    EXPECT_EQ(spin->Position(), 10);
}

TEST_F(Spinner, ABoxFollowsItsBindingAlsoWhenAScreenReaderSawItBefore) {
    // Qt makes a box's accessible object as soon as a screen reader hears of the box, which
    // in a form happens before the spinner is bound to it.
    QLineEdit other(&window);
    // This first query makes Qt create the accessible object for an unbound box; the binding below
    // must replace what it reported.
    EXPECT_EQ(Read(&other).role, QAccessible::EditableText);
    spin->Associate(&other);
    EXPECT_EQ(Read(&other), (Reading{QAccessible::SpinBox, 10, 1, 31}));
    // A spinner serves one box at a time: binding it to another turns the first back into a plain
    // edit box.
    EXPECT_EQ(Read(box).role, QAccessible::EditableText);
    EXPECT_EQ(Accessible(box)->valueInterface(), nullptr);
    // Unbinding also matters for lifetime, since the second box is destroyed at the end of this
    // test, before the spinner.
    spin->Associate(nullptr);
    EXPECT_EQ(Read(&other).role, QAccessible::EditableText);
}

// A value set this way is requested like SetPosition, without a direction, and can be vetoed.
// Errors differ from both other routes: they are displayed instead of thrown to the caller, and
// the value stays at 20 instead of moving on as it does after an arrow.
TEST_F(Spinner, AValueSetByAScreenReaderGoesThroughTheChangeRequest) {
    QAccessibleValueInterface* value = Accessible(box)->valueInterface();
    value->setCurrentValue(20);
    EXPECT_EQ(requests, (std::vector<Request>{{20, UpDownDirection::updNone}}));
    EXPECT_EQ(box->text(), QStringLiteral("20"));
    veto = true;
    value->setCurrentValue(21);
    EXPECT_EQ(box->text(), QStringLiteral("20"));
    // A handler's error reaches the error display, as from an arrow; the value stays.
    veto = false;
    fail = true;
    value->setCurrentValue(22);
    EXPECT_EQ(box->text(), QStringLiteral("20"));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Error);
}

TEST_F(Spinner, ScreenReadersFindTheFieldsNameAsTheBoxsLabel) {
    // Braille shows a spin button's label, not its name: the name is given as a label too.
    box->setAccessibleName(QStringLiteral("年"));
    const auto labels = Accessible(box)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    // Each relation pairs an interface with its kind of relation. The caption must lead back to
    // the box through the opposite relation, so a reader can walk between them either way.
    QAccessibleInterface* caption = labels[0].first;
    EXPECT_EQ(caption->role(), QAccessible::StaticText);
    EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("年"));
    const auto labelled = caption->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first, Accessible(box));
    // It follows the name, and stays one object however often it is asked for.
    box->setAccessibleName(QStringLiteral("月"));
    EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("月"));
    EXPECT_EQ(Accessible(box)->relations(QAccessible::Label).at(0).first, caption);
}

TEST_F(Spinner, ScreenReadersReadAndEditTheBoxsText) {
    Type(QStringLiteral("2000"));
    QAccessibleInterface* accessible = Accessible(box);
    QAccessibleTextInterface* text = accessible->textInterface();
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("2000"));
    EXPECT_EQ(text->characterCount(), 4);
    // The end offset is not included: 1 to 3 in "2000" covers the second and third characters.
    EXPECT_EQ(text->text(1, 3), QStringLiteral("00"));
    EXPECT_EQ(text->cursorPosition(), 4);
    text->setCursorPosition(1);
    EXPECT_EQ(box->cursorPosition(), 1);

    text->setSelection(0, 1, 3);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
    EXPECT_EQ(box->selectedText(), QStringLiteral("00"));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // Each character's rectangle lies where the box maps a point back to that character.
    for (int i = 0; i < 4; ++i) {
        const QRect where = text->characterRect(i);
        ASSERT_FALSE(where.isEmpty()) << i;
        // The point lies one pixel inside the left edge and halfway down, which keeps it off the
        // border with the character before.
        EXPECT_EQ(text->offsetAtPoint(where.topLeft() + QPoint(1, where.height() / 2)), i) << i;
    }
    // Offset 4 is just past the last character, so it has no rectangle.
    EXPECT_TRUE(text->characterRect(4).isEmpty());

    // Offsets refer to the text as each edit leaves it: "2000" becomes "1900", deleting 2 to 4
    // leaves "19", and inserting at 2 gives "197". These edits change the text alone, so the
    // spinner's limit of 31 does not hold them back.
    editable->replaceText(0, 2, QStringLiteral("19"));
    EXPECT_EQ(box->text(), QStringLiteral("1900"));
    editable->deleteText(2, 4);
    editable->insertText(2, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("197"));
}

} // namespace
