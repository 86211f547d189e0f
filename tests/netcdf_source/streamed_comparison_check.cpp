// SPDX-License-Identifier: GPL-3.0-or-later
// Two periods of a NetCDF data set on the year files' grid compared a slab
// of days and a band of latitudes at a time against ComparePeriods of the
// year grids' two GridClimates, bit for bit: under several rules, slab and
// band sizes and thread counts, for periods that follow each other, overlap,
// are one year long (no t-test) or run past the data set's years.
// Usage: streamed_comparison_check FILE.nc FIRST LAST (the file's years, at least 4).
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/grid_analyses.h"
#include "engine/grid_climate.h"
#include "engine/streamed_comparison.h"
#include "tests/netcdf_source/streamed_check.h"

namespace {

using namespace cie;

std::string Text(YearSpan span) { return std::to_string(span.First) + "-" + std::to_string(span.Last); }

template <typename T>
bool SameBits(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(T)) == 0;
}

bool SameChange(const SumChange& a, const SumChange& b) {
    return a.YearsA == b.YearsA && a.YearsB == b.YearsB && SameBits(a.A, b.A) && SameBits(a.B, b.B) &&
           SameBits(a.Difference, b.Difference) && SameBits(a.P, b.P);
}

// How many cells' changes differ; the first few are told. `held` counts the
// changes with a p-value, so that a run without any t-test cannot pass.
int Differences(const std::vector<CellChange>& want, const std::vector<CellChange>& got, const std::string& what,
                int& held) {
    if (want.size() != got.size()) {
        std::cerr << what << ": " << got.size() << " cells, not " << want.size() << "\n";
        return 1;
    }
    int differ = 0;
    for (std::size_t c = 0; c < want.size(); ++c) {
        for (int m = 0; m <= 12; ++m) {
            const SumChange& a = m == 0 ? want[c].Annual : want[c].Month[m];
            const SumChange& b = m == 0 ? got[c].Annual : got[c].Month[m];
            if (a.P) ++held;
            if (SameChange(a, b)) continue;
            if (differ++ < 5)
                std::cerr << what << ": cell " << c << " month " << m << ": B - A " << b.Difference.value_or(-1)
                          << " (want " << a.Difference.value_or(-1) << "), p " << b.P.value_or(-1) << " (want "
                          << a.P.value_or(-1) << ")\n";
        }
    }
    return differ;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<StreamedCheckArguments> arguments =
        StreamedCheckArgumentsOf(argc, argv, "streamed_comparison_check");
    if (!arguments) return 2;
    const std::int32_t first = arguments->First, last = arguments->Last;
    try {
        const StreamedCheckFile file(arguments->File);
        ClimateRules noNight;
        noNight.PolarNight = false;
        ClimateRules loose;
        loose.MaxMissingDays = 20;
        loose.MaxMissingRun = 15;
        loose.MinYearShare = 0.3;
        const struct {
            const char* Name;
            ClimateRules Rules;
        } rules[] = {{"default rules", ClimateRules{}}, {"no polar night", noNight}, {"loose", loose}};
        const struct {
            YearSpan A, B;
        } periods[] = {{{first, first + 1}, {first + 2, last}},
                       {{first, last - 1}, {first + 1, last}},
                       {{first, first}, {last, last}},
                       {{first - 1, first + 1}, {last - 1, last + 1}}};

        int failures = 0, held = 0, runs = 0;
        for (const auto& r : rules) {
            for (const auto& p : periods) {
                const std::vector<CellChange> want = ComparePeriods(GridClimateOf(p.A, file.Grids, r.Rules, 2),
                                                                    GridClimateOf(p.B, file.Grids, r.Rules, 2));
                for (const std::size_t slab : {std::size_t{1}, kSlabDays}) {
                    // Bands of the whole grid, of one row and of a few.
                    for (const std::size_t band : {kBandBytes, std::size_t{1}, std::size_t{2'000'000}}) {
                        for (const int threads : {1, 3}) {
                            // One rule and pair of periods is enough to show the slab, band and
                            // threads do not matter; the others run in bands of a few rows.
                            if ((&p != &periods[0] || &r != &rules[0]) &&
                                (slab != kSlabDays || band != 2'000'000 || threads != 3))
                                continue;
                            const std::string what = std::string(r.Name) + ", A " + Text(p.A) + ", B " + Text(p.B) +
                                                     ", slabs of " + std::to_string(slab) + ", bands of " +
                                                     std::to_string(band) + " bytes, " + std::to_string(threads) +
                                                     " threads";
                            failures += Differences(want,
                                                    StreamedComparison(SlabsOf(file.Source), p.A, p.B, r.Rules, slab,
                                                                       threads, {}, band),
                                                    what, held) != 0;
                            ++runs;
                        }
                    }
                }
            }
        }
        if (held == 0) {
            std::cerr << "no change with a p-value in any run: the comparison shows nothing\n";
            return 1;
        }
        std::cout << runs << " runs, " << failures << " differ\n";
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
