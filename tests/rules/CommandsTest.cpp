/*
 * Runs TCommands against a face that logs its calls, then compares two results: the date slots
 * BirthDate, TargetDate and SavedBirthDate, and the exact order of what the face was asked to do.
 * The slots are globals shared with the commands, so the fixture fills them before each test. A
 * changing command sets the dialog up and shows it, the prepared answer writes PickedDate, and the
 * command then accepts or refuses that date. With the clock pinned, "today" is a fixed day in the
 * expected values.
 */
#include "Commands.h"
#include "Dates.h"
#include "Exceptions.h"
#include "FileTestSupport.h"
#include "PinnedClock.h"
#include "YMD.h"
#include "YMDPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A face that writes down what the commands ask of it, in order; the dialog answers with the
// date a test gives it, as OK would, or leaves PickedDate at the initial date, as Cancel would.
class RecordingFace : public TMainFace, public TDateDialogFace {
public:
    // Entries pile up in call order until a test clears them, so clear the log before a command
    // whose calls are to be compared alone.
    std::vector<std::string> Log;
    std::function<void()> Answer;

    void ShowMessage(std::string_view text) override {
        Log.emplace_back("message " + std::string(text));
    }
    void Beep() override { Log.emplace_back("beep"); }
    void ShowRhythms() override { Log.emplace_back("refresh"); }
    void SetSavePair(bool on) override { Log.emplace_back(on ? "save on" : "save off"); }
    void SetResetPair(bool on) override { Log.emplace_back(on ? "reset on" : "reset off"); }
    void ShowAbout() override { Log.emplace_back("about"); }
    void CloseMain() override { Log.emplace_back("close"); }

    void SetCaption(std::string_view caption) override {
        Log.emplace_back("caption " + std::string(caption));
    }
    // Only the year of the maximum is logged and the minimum is ignored; the initial date is kept
    // for ShowModal, so Setup has to come first.
    void Setup(TDateTime, TDateTime MaxDate, TDateTime InitialDate) override {
        Initial = InitialDate;
        std::uint16_t y = 0, m = 0, d = 0;
        DecodeDate(MaxDate, y, m, d);
        Log.emplace_back("setup max year " + std::to_string(y));
    }
    // PickedDate gets the initial date before Answer runs, so an empty Answer behaves as Cancel
    // and a set one overwrites it.
    void ShowModal() override {
        std::uint16_t y = 0, m = 0, d = 0;
        DecodeDate(Initial, y, m, d);
        PickedDate.SetDate(y, m, d);
        if (Answer)
            Answer();
    }

private:
    TDateTime Initial = 0;
};

class Commands : public FolderTest {
protected:
    // The slots outlive a test, so each one a command may compare with is set again here;
    // PickedDate is left to ShowModal.
    void SetUp() override {
        FolderTest::SetUp();
        BirthDate = Date(1945, 8, 15);
        SavedBirthDate = BirthDate;
        TargetDate = Date(2000, 5, 15);
    }
    void Pick(TYMD date) {
        // The date is captured by value because the lambda runs later, inside ShowModal, when the
        // parameter is gone.
        Face.Answer = [date] { PickedDate = date; };
    }

    // The same day as the target set in SetUp, so every test starts with the target at today.
    PinnedClock Clock{{2000, 5, 15, 12, 0, 0, 0}};
    RecordingFace Face;
    // One object serves as window and dialog, which puts the calls to both into a single log in
    // their true order.
    TCommands Run{Face, &Face};
};

using Log = std::vector<std::string>;
} // namespace

TEST_F(Commands, ChangingTheBirthDate) {
    struct Case {
        const char* name;
        TYMD picked;
        TYMD birthAfter;
        Log tail; // after the caption and Setup
    };
    // Cancelling is seen only as a picked date equal to the current one, so nothing follows the
    // Setup. The limit is today: 15 May 2000 passes, 16 May is refused and the old date stays.
    const Case cases[] = {
        {"cancelled", Date(1945, 8, 15), Date(1945, 8, 15), {}},
        {"today is accepted", Date(2000, 5, 15), Date(2000, 5, 15), {"refresh", "save on"}},
        {"an earlier date", Date(1950, 1, 1), Date(1950, 1, 1), {"refresh", "save on"}},
        {"tomorrow is not",
         Date(2000, 5, 16),
         Date(1945, 8, 15),
         {"beep", "message 誕生日が矛盾してます．"}},
    };
    for (const Case& c : cases) {
        // An accepted case changes the slot, so each case starts from the same birth date.
        BirthDate = Date(1945, 8, 15);
        Face.Log.clear();
        Pick(c.picked);
        Run.ChangeBirthDate();
        Log expected{"caption 誕生日の変更", "setup max year 2000"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Face.Log, expected) << c.name;
        EXPECT_EQ(BirthDate, c.birthAfter) << c.name;
    }
}

TEST_F(Commands, ChangingTheTargetDate) {
    struct Case {
        const char* name;
        TYMD picked;
        TYMD targetAfter;
        Log tail;
    };
    // The target must be later than the birth date of 15 August 1945: the 16th passes, the 15th is
    // refused.
    const Case cases[] = {
        {"cancelled", Date(2000, 5, 15), Date(2000, 5, 15), {}},
        {"the day after the birth date",
         Date(1945, 8, 16),
         Date(1945, 8, 16),
         {"refresh", "reset on"}},
        {"the birth date itself",
         Date(1945, 8, 15),
         Date(2000, 5, 15),
         {"beep", "message 対象日が矛盾してます．"}},
    };
    for (const Case& c : cases) {
        TargetDate = Date(2000, 5, 15);
        Face.Log.clear();
        Pick(c.picked);
        Run.ChangeTargetDate();
        Log expected{"caption 対象日の変更", "setup max year 2200"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Face.Log, expected) << c.name;
        EXPECT_EQ(TargetDate, c.targetAfter) << c.name;
    }
}

TEST_F(Commands, APickedDateItsMonthLacksEndsTheCommandWithTheConversionError) {
    // The record takes 31 February as it is; the error comes when the command converts it, before
    // the target changes or anything is refreshed.
    Pick(Date(2000, 2, 31));
    try {
        Run.ChangeTargetDate();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), kInvalidDateMessage);
    }
    EXPECT_EQ(TargetDate, Date(2000, 5, 15));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Face.Log, (Log{"caption 対象日の変更", "setup max year 2200"}));
}

TEST_F(Commands, SteppingAndReturningToToday) {
    struct Step {
        int days;
        TYMD target;
        const char* pair;
    };
    // The steps build on each other: 15 May goes to 16, back to 15, then 15 days back to 30 April.
    // The reset pair is off only where the target is today.
    const Step steps[] = {
        {+1, Date(2000, 5, 16), "reset on"},
        {-1, Date(2000, 5, 15), "reset off"},
        {-15, Date(2000, 4, 30), "reset on"},
    };
    for (const Step& s : steps) {
        Face.Log.clear();
        Run.StepTargetDate(s.days);
        EXPECT_EQ(TargetDate, s.target);
        EXPECT_EQ(Face.Log, (Log{s.pair, "refresh"}));
    }
    // Across a leap day and a year end.
    TargetDate = Date(2000, 2, 28);
    Run.StepTargetDate(+1);
    EXPECT_EQ(TargetDate, Date(2000, 2, 29));
    TargetDate = Date(1999, 12, 31);
    Run.StepTargetDate(+1);
    EXPECT_EQ(TargetDate, Date(2000, 1, 1));

    Face.Log.clear();
    // Here the refresh comes before the reset pair, the reverse of a step.
    Run.TargetToday();
    EXPECT_EQ(TargetDate, Date(2000, 5, 15));
    EXPECT_EQ(Face.Log, (Log{"refresh", "reset off"}));

    // The wheel: each notch up a day back; an error ends the rest.
    Run.WheelNotches(2);
    EXPECT_EQ(TargetDate, Date(2000, 5, 13));
    Run.WheelNotches(-3);
    EXPECT_EQ(TargetDate, Date(2000, 5, 16));
    TargetDate = Date(9999, 12, 31);
    EXPECT_THROW(Run.WheelNotches(-2), EConvertError);
    EXPECT_EQ(TargetDate, Date(10000, 1, 1)) << "one step taken, then the refresh failed";
}

TEST_F(Commands, UndoAndSave) {
    const std::string file = File.string();
    BirthDate = Date(2000, 2, 29);
    Run.SaveBirthDate(file);
    EXPECT_EQ(ReadBytes(File), "2000 2 29 ");
    EXPECT_EQ(SavedBirthDate, Date(2000, 2, 29));
    EXPECT_EQ(Face.Log, (Log{"save off"}));

    BirthDate = Date(1950, 1, 1);
    Face.Log.clear();
    // Undo returns to the date last saved, 29 February 2000, not to the one the fixture began
    // with.
    Run.UndoBirthDate();
    EXPECT_EQ(BirthDate, Date(2000, 2, 29));
    EXPECT_EQ(Face.Log, (Log{"refresh", "save off"}));

    // A file that cannot be written: told, and save and undo stay as they were.
    Face.Log.clear();
    Run.SaveBirthDate((Dir / "no-such-folder" / "Birth.txt").string());
    EXPECT_EQ(Face.Log, (Log{"beep", "message Birth.txt を保存できませんでした．"}));
    EXPECT_EQ(SavedBirthDate, Date(2000, 2, 29));

    Face.Log.clear();
    Run.ShowAbout();
    Run.Exit();
    EXPECT_EQ(Face.Log, (Log{"about", "close"}));
}
