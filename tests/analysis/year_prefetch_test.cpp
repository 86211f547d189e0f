// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_prefetch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "engine/region_climate.h"
#include "engine/year_file.h"
#include "support/files.h"
#include "support/random_years.h"
#include "text/platform_error.h"

namespace cie {
namespace {

// Random years with 0, -1 and gaps; 1992 has no file.
std::filesystem::path RandomFolder() {
    const std::filesystem::path dir = test::FreshTestFolder();
    for (const int year : {1990, 1991, 1993, 1994, 1995})
        test::WriteYearFile(dir, year, test::RandomYearText(year, static_cast<std::uint32_t>(year), 2));
    return dir;
}

TEST(YearPrefetch, HandsOutTheGridsOfAPlainReadInYearOrder) {
    const std::string dir = RandomFolder().string();
    // The depths run from one year ahead to nine, more than the six years of the span, so a window
    // larger than the work left is covered too.
    for (const int ahead : {1, 2, 4, 9}) {
        YearPrefetch prefetch(dir, 1990, 1995, ahead);
        YearReader plain(dir);
        std::vector<std::int32_t> started;
        const YearGridSource source = prefetch.Source([&](std::int32_t year) { started.push_back(year); });
        for (std::int32_t year = 1990; year <= 1995; ++year) {
            const YearGridArray& got = source(year);
            ReadYearFile(plain, year, [](int) {});
            // memcmp compares the bytes of the whole array, so a different bit pattern such as -0
            // for 0 fails where == would pass. The check comes before the next call of source,
            // since got is only a reference to that year's grid.
            EXPECT_EQ(std::memcmp(&got, &plain.Grid(), sizeof(YearGridArray)), 0)
                << year << " reading " << ahead << " ahead";
        }
        // The callback has to name 1992 as well, although that year has no file, and each year
        // once and in order.
        EXPECT_EQ(started, (std::vector<std::int32_t>{1990, 1991, 1992, 1993, 1994, 1995}));
    }
}

TEST(YearPrefetch, RegionClimateIsTheSameAsReadingOneYearAfterTheOther) {
    const std::string dir = RandomFolder().string();
    const Region r{40, 60, -10, 20};
    YearReader reader(dir);
    const RegionClimate plain = RegionClimateOf(r, {1990, 1995}, ReaderYears(reader), ClimateRules{});
    YearPrefetch prefetch(dir, 1990, 1995, 3);
    const RegionClimate ahead = RegionClimateOf(r, {1990, 1995}, prefetch.Source(), ClimateRules{});
    ASSERT_EQ(plain.Days.size(), ahead.Days.size());
    // Doses are compared without a tolerance: both sources must feed the same values in the same
    // order.
    for (std::size_t i = 0; i < plain.Days.size(); ++i) EXPECT_EQ(plain.Days[i].Dose, ahead.Days[i].Dose) << i;
    ASSERT_EQ(plain.Yearly.size(), ahead.Yearly.size());
    for (std::size_t y = 0; y < plain.Yearly.size(); ++y) EXPECT_EQ(plain.Yearly[y].Annual, ahead.Yearly[y].Annual);
}

TEST(YearPrefetch, AReadErrorComesOutAtItsYear) {
    const std::filesystem::path dir = RandomFolder();
    test::WriteYearFile(dir, 1993, "1993 1 1 50.0  1e39\r\n");  // beyond a float
    // With a depth of 4, 1993 can be read while 1990 is handed out, yet its failure has to wait
    // until 1993 is asked for.
    YearPrefetch prefetch(dir.string(), 1990, 1995, 4);
    EXPECT_NO_THROW(prefetch.Year(1990));
    EXPECT_NO_THROW(prefetch.Year(1991));
    EXPECT_NO_THROW(prefetch.Year(1992));
    EXPECT_THROW(prefetch.Year(1993), PlatformError);
}

TEST(YearPrefetch, YearsOutOfOrderAreRefused) {
    const std::string dir = RandomFolder().string();
    YearPrefetch prefetch(dir, 1990, 1995, 2);
    EXPECT_THROW(prefetch.Year(1991), std::logic_error) << "the first year first";
    // A fresh object walks a short span to its end. 1992 is refused here because the span stops at
    // 1991; a missing file alone would not throw.
    YearPrefetch second(dir, 1990, 1991, 2);
    second.Year(1990);
    second.Year(1991);
    EXPECT_THROW(second.Year(1992), std::logic_error) << "past the span";
}

}  // namespace
}  // namespace cie
