/*
 * Checks what is computed for the main window from a birth date, a target date and a width,
 * without opening a window. MakeRefresh gathers the texts and column positions, and
 * PlaceColumnTips moves the columns for another width. TAnnouncements carries state from call to
 * call, so the order of its calls matters.
 */
#include "Refresh.h"
#include "DateText.h"
#include "Dates.h"
#include "Exceptions.h"
#include "Texts.h"

#include <gtest/gtest.h>

TEST(Refresh, WhatTheMainWindowShowsForADay) {
    // Format and separator are global settings, so the test sets both before it compares
    // DateLabel.
    SetShortDateFormat("yyyy/mm/dd");
    SetDateSeparator("/");
    const TRefresh r = MakeRefresh(Date(1945, 8, 15), Date(2000, 5, 15), 392);
    EXPECT_EQ(r.DateLabel, "2000/05/15");
    EXPECT_EQ(r.DayCount, 19997);
    EXPECT_EQ(r.Status, (std::array<std::string, 3>{"好調", "好調", "不調"}));
    EXPECT_EQ(r.Description, "2000年5月15日 身体 好調 感情 好調 知性 不調");
    // Ten days either side of the target make 21 columns, 20 gaps over the width: column 10 is at
    // 392 * 10 / 20 = 196.
    ASSERT_EQ(r.ColumnTips.size(), 21u);
    EXPECT_EQ(r.ColumnTips[0].X, 0);
    EXPECT_EQ(r.ColumnTips[10].X, 196);
    EXPECT_EQ(r.ColumnTips[20].X, 392);
    EXPECT_EQ(r.ColumnTips[0].Text.substr(0, r.ColumnTips[0].Text.find('\n')), "2000年5月5日");
    EXPECT_EQ(r.CopyText.substr(0, r.CopyText.find('\n')), "対象日：2000年5月15日");
    EXPECT_EQ(r.Outlook[0].substr(0, r.Outlook[0].find("（")), "身体：好調");

    TRefresh wide = r;
    PlaceColumnTips(wide, 1024);
    EXPECT_EQ(wide.ColumnTips[10].X, 512);
    EXPECT_EQ(wide.ColumnTips[10].Text, r.ColumnTips[10].Text);
}

TEST(Refresh, ATargetThatIsNoDateStopsIt) {
    EXPECT_THROW(MakeRefresh(Date(1945, 8, 15), Date(10000, 1, 1), 392), EConvertError);
    // The caption comes apart and first, so it is written even then.
    EXPECT_EQ(MainCaption(Date(1945, 8, 15)), "Quib - 誕生日1945年8月15日");
}

TEST(Refresh, TheBirthDateIsToldOnlyWhenItChanged) {
    TAnnouncements said;
    EXPECT_EQ(said.Next("誕生日1945年8月15日", "a"), "a") << "the first is heard as the title";
    EXPECT_EQ(said.Next("誕生日1945年8月15日", "b"), "b");
    // A changed birth date is put before the text once, then remembered, so "d" comes back alone.
    EXPECT_EQ(said.Next("誕生日1950年1月1日", "c"), "誕生日1950年1月1日 c");
    EXPECT_EQ(said.Next("誕生日1950年1月1日", "d"), "d");
}
