// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/calendar.h"

#include <gtest/gtest.h>

#include "text/platform_error.h"

namespace cie {
namespace {

// Checks EncodeDate through differences between its results, so no particular day zero is assumed,
// and through the PlatformError that impossible dates raise.
TEST(EncodeDate, OrdersLikeTheCalendar) {
    EXPECT_EQ(EncodeDate(1960, 3, 8) - EncodeDate(1960, 3, 7), 1);
    EXPECT_EQ(EncodeDate(1960, 3, 1) - EncodeDate(1960, 2, 28), 2);
    EXPECT_EQ(EncodeDate(1961, 1, 1) - EncodeDate(1960, 1, 1), 366);
    // 45 years of 365 days are 16425, and the 11 leap days from 1960 to 2000 make 16436.
    EXPECT_EQ(EncodeDate(2003, 1, 1) - EncodeDate(1958, 1, 1), 16436);
    EXPECT_LT(EncodeDate(1958, 12, 31), EncodeDate(1959, 1, 1));
}

TEST(EncodeDate, ImpossibleDatesRaiseThePlatformError) {
    struct Case {
        int Year, Month, Day;
    };
    // 1900 divides by 100 but not by 400, so it has no 29 February; 0 and 10000 lie just outside
    // the accepted years.
    const Case cases[] = {{1958, 4, 31}, {1958, 2, 29}, {1900, 2, 29}, {1958, 13, 1}, {1958, 0, 1},
                          {1958, 1, 0},  {1958, 1, 32}, {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : cases) {
        try {
            EncodeDate(c.Year, c.Month, c.Day);
            ADD_FAILURE() << c.Year << "-" << c.Month << "-" << c.Day << " accepted";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode");
        }
    }
    EXPECT_NO_THROW(EncodeDate(1960, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
}

}  // namespace
}  // namespace cie
