// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/netcdf_years.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace cie {

namespace {

// Coordinates are written as floats by many tools: a millionth of a degree apart is the same place.
constexpr double kSamePlace = 1e-6;

// The size is compared first, so a longer or shorter axis is refused before any element is read.
// The values must ascend: the same degrees stored from north to south do not pass.
bool IsWholeDegreeRun(const std::vector<double>& values, int first, int count) {
    if (values.size() != static_cast<std::size_t>(count)) return false;
    for (int i = 0; i < count; ++i)
        if (std::fabs(values[static_cast<std::size_t>(i)] - (first + i)) > kSamePlace) return false;
    return true;
}

// Gives the count and the two ends, as in "50 from 31 to 80"; gaps between them do not show. The
// empty case must return before front() and back() are called.
std::string Extent(const std::vector<double>& values) {
    std::ostringstream text;
    if (values.empty()) return "none";
    text << values.size() << " from " << values.front() << " to " << values.back();
    return text.str();
}

// The days at once of one read: a month, 31 x 3050 floats (372 KB).
constexpr std::size_t kDaysPerRead = 31;

}  // namespace

bool IsYearFilesGrid(const CfGrid& grid) {
    return IsWholeDegreeRun(grid.Latitudes, kFirstLat, kLats) && IsWholeDegreeRun(grid.Longitudes, kFirstLon, kLons);
}

// Public so that std::make_shared can call it. It does not check the grid; Open does that first,
// and FillYear relies on it.
NetcdfYears::NetcdfYears(CfGridSource source) : source_(std::move(source)) {}

std::string OtherGridText(const CfSourceDescription& d) {
    const std::string file = d.Files.empty() ? std::string() : d.Files.front();
    return file + ": its grid (latitudes: " + Extent(d.Grid.Latitudes) + "; longitudes: " + Extent(d.Grid.Longitudes) +
           ") is not the year files' grid of whole degrees 31..80 N and -25..35 E, the only grid this command reads";
}

std::shared_ptr<const NetcdfYears> NetcdfYears::Open(std::vector<std::string> files, std::string_view variable) {
    CfGridSource source = CfGridSource::Open(std::move(files), variable);
    // Checked before the object exists, because FillYear copies each day as a block of kCells
    // floats, which only fits this very grid.
    if (!IsYearFilesGrid(source.Description().Grid)) throw OtherGridError(OtherGridText(source.Description()));
    return std::make_shared<const NetcdfYears>(std::move(source));
}

// Two binary searches, so `days` must be sorted by year. For days in 2000, 2000 and 2002, the year
// 2000 gives {0, 2} and 2001 gives {2, 2}: an absent year is an empty range, not an error.
std::pair<std::size_t, std::size_t> DaysOfYear(const std::vector<CfDate>& days, std::int32_t year) {
    const auto first =
        std::lower_bound(days.begin(), days.end(), year, [](const CfDate& d, std::int32_t y) { return d.Year < y; });
    const auto last =
        std::upper_bound(first, days.end(), year, [](std::int32_t y, const CfDate& d) { return y < d.Year; });
    return {static_cast<std::size_t>(first - days.begin()), static_cast<std::size_t>(last - days.begin())};
}

// Takes the ends of the sorted days, so years inside the span may still have no day; HasYear
// tells.
std::optional<YearSpan> YearsOfDays(const std::vector<CfDate>& days) {
    if (days.empty()) return std::nullopt;
    return YearSpan{days.front().Year, days.back().Year};
}

std::optional<YearSpan> NetcdfYears::Years() const { return YearsOfDays(Description().Days); }

bool NetcdfYears::HasYear(std::int32_t year) const {
    const auto [first, last] = DaysOfYear(Description().Days, year);
    return first < last;
}

void NetcdfYears::FillYear(std::int32_t year, YearGridArray& grid) const {
    // Clearing comes first, so that dates the source lacks do not keep the doses of a year read
    // into this block earlier. A year without days leaves the grid cleared.
    ClearYearGrid(grid);
    const auto [first, last] = DaysOfYear(Description().Days, year);
    const std::vector<CfDate>& days = Description().Days;
    // One buffer serves all reads of the year; it is local, so concurrent calls share none.
    std::vector<float> slab(kDaysPerRead * kCells);
    for (std::size_t start = first; start < last; start += kDaysPerRead) {
        // The last read is cut to what remains: 365 days take 11 reads of 31 and one of 24, so the
        // next year's days stay out.
        const std::size_t count = std::min(kDaysPerRead, last - start);
        source_.ReadDays(start, count, std::span<float>(slab.data(), count * kCells));
        for (std::size_t i = 0; i < count; ++i) {
            // `start` counts from the first day of the whole data set, while `i` counts within the
            // buffer.
            const CfDate& date = days[start + i];
            // A source day the grid has no cell for (none on the calendars read) adds nothing.
            if (!IsGridMonth(date.Month) || !IsGridDay(date.Day)) continue;
            // The source's cells run longitude by longitude, latitude fastest, as the grid's do.
            std::memcpy(&grid[date.Month - 1][date.Day - 1][0][0], slab.data() + i * kCells, kCells * sizeof(float));
        }
    }
}

// Three files give the first one's name and "and 2 more"; no files give an empty name.
std::string DataSetName(const CfSourceDescription& data) {
    const std::vector<std::string>& files = data.Files;
    if (files.size() <= 1) return files.empty() ? std::string() : files.front();
    return files.front() + " and " + std::to_string(files.size() - 1) + " more";
}

std::string NetcdfYears::Name() const { return DataSetName(Description()); }

}  // namespace cie
