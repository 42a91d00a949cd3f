#include "Rhythm.h"

#include <gtest/gtest.h>

TEST(Rhythm, WorkedExample) {
    TYMD birth, target;
    birth.SetDate(1945, 8, 15);
    target.SetDate(2000, 5, 15);
    const int n = DayCount(birth, target);
    EXPECT_EQ(n % 23, 10);
    EXPECT_EQ(n % 28, 5);
    EXPECT_EQ(n % 33, 32);
    EXPECT_EQ(CycleStatus(n, Cycles[0]), "好調");
    EXPECT_EQ(CycleStatus(n, Cycles[1]), "好調");
    EXPECT_EQ(CycleStatus(n, Cycles[2]), "不調");
}
