// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/file_history.h"

#include <gtest/gtest.h>

#include <string>

namespace cie {
namespace {

// Pins the text of HistoryLine: the time in UTC, the writer as given, then the version in
// brackets.
TEST(HistoryLine, UtcTimeInIsoFormThenTheWriterThenTheVersion) {
    struct Case {
        const char* Rule;
        std::time_t When;
        const char* Writer;
        std::string Line;
    };
    // 951782400 is exactly 11016 days of 86400 seconds, hence midnight; 1798761599 is one second
    // short of 2027, so a shift by a time zone would change the year.
    const Case cases[] = {
        {"the epoch", 0, "cie to-netcdf uv.nc", "1970-01-01T00:00:00Z cie to-netcdf uv.nc (cie 1.0)"},
        {"a leap day", 951782400, "cie-viewer: the compare map of 1959-1960 with 1958",
         "2000-02-29T00:00:00Z cie-viewer: the compare map of 1959-1960 with 1958 (cie 1.0)"},
        {"the last second of a year", 1798761599, "cie 'a b'", "2026-12-31T23:59:59Z cie 'a b' (cie 1.0)"},
    };
    for (const Case& c : cases) EXPECT_EQ(HistoryLine(c.When, c.Writer), c.Line) << c.Rule;
}

}  // namespace
}  // namespace cie
