#include "text/calendar.h"

#include <gtest/gtest.h>

#include "text/platform_error.h"

namespace cie {
namespace {

TEST(SetDaysInMonth, FollowsMonthAndYearWithoutCenturyRule) {
    struct Case {
        std::uint16_t month, year, before, after;
    };
    const Case cases[] = {
        {1, 1958, 0, 31}, {3, 1958, 0, 31}, {5, 1958, 0, 31}, {7, 1958, 0, 31}, {8, 1958, 0, 31},
        {10, 1958, 0, 31}, {12, 1958, 0, 31}, {4, 1958, 0, 30}, {6, 1958, 0, 30}, {9, 1958, 0, 30},
        {11, 1958, 0, 30}, {2, 1958, 0, 28}, {2, 1960, 0, 29}, {2, 1900, 0, 29},  // no century rule
        {0, 1958, 17, 17}, {13, 1958, 30, 30},  // other months keep the previous value
    };
    for (const auto& c : cases) {
        ParseCursor cursor;
        cursor.CurMonth = c.month;
        cursor.CurYear = c.year;
        cursor.DaysInMonth = c.before;
        SetDaysInMonth(cursor);
        EXPECT_EQ(cursor.DaysInMonth, c.after) << c.month << "/" << c.year;
    }
}

TEST(EncodeDate, OrdersLikeTheCalendar) {
    EXPECT_EQ(EncodeDate(1960, 3, 8) - EncodeDate(1960, 3, 7), 1);
    EXPECT_EQ(EncodeDate(1960, 3, 1) - EncodeDate(1960, 2, 28), 2);
    EXPECT_EQ(EncodeDate(1961, 1, 1) - EncodeDate(1960, 1, 1), 366);
    EXPECT_EQ(EncodeDate(2003, 1, 1) - EncodeDate(1958, 1, 1), 16436);
    EXPECT_LT(EncodeDate(1958, 12, 31), EncodeDate(1959, 1, 1));
}

TEST(EncodeDate, ImpossibleDatesRaiseThePlatformError) {
    struct Case {
        int year, month, day;
    };
    const Case cases[] = {{1958, 4, 31}, {1958, 2, 29}, {1900, 2, 29}, {1958, 13, 1}, {1958, 0, 1},
                          {1958, 1, 0},  {1958, 1, 32}, {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : cases) {
        try {
            EncodeDate(c.year, c.month, c.day);
            ADD_FAILURE() << c.year << "-" << c.month << "-" << c.day << " accepted";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode");
        }
    }
    EXPECT_NO_THROW(EncodeDate(1960, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
}

}  // namespace
}  // namespace cie
