// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/parse_cursor.h"

#include <gtest/gtest.h>

namespace cie {
namespace {

// Checks how SetDaysInMonth derives DaysInMonth from the cursor's month and year, using a fresh
// cursor for each row of the table so that no result carries over.
TEST(SetDaysInMonth, FollowsMonthAndYearWithoutCenturyRule) {
    struct Case {
        std::uint16_t Month, Year, Before, After;
    };
    const Case cases[] = {
        {1, 1958, 0, 31},  {3, 1958, 0, 31},   {5, 1958, 0, 31}, {7, 1958, 0, 31}, {8, 1958, 0, 31},
        {10, 1958, 0, 31}, {12, 1958, 0, 31},  {4, 1958, 0, 30}, {6, 1958, 0, 30}, {9, 1958, 0, 30},
        {11, 1958, 0, 30}, {2, 1958, 0, 28},   {2, 1960, 0, 29}, {2, 1900, 0, 29},  // no century rule
        {0, 1958, 17, 17}, {13, 1958, 30, 30},  // other months keep the previous value
    };
    for (const auto& c : cases) {
        ParseCursor cursor;
        cursor.CurMonth = c.Month;
        cursor.CurYear = c.Year;
        // The preset value exposes a month that leaves the field alone: month 13 enters with 30
        // and must come out with 30.
        cursor.DaysInMonth = c.Before;
        SetDaysInMonth(cursor);
        EXPECT_EQ(cursor.DaysInMonth, c.After) << c.Month << "/" << c.Year;
    }
}

}  // namespace
}  // namespace cie
