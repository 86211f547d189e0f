// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Mann-Kendall trend test of a series in time order, as climatologists
// run it on yearly sums: S and its tie-corrected variance; the exact null
// distribution of S for short series without ties, the normal approximation
// with continuity correction otherwise; optionally the variance corrected
// for serial correlation (Hamed and Rao 1998); and the seasonal Kendall test
// (Hirsch, Slack and Smith 1982), which adds the months' S and variances.
#include <optional>
#include <span>
#include <vector>

namespace cie {

// The resolution of the data (kJ/m2): the year files give doses to four
// decimals, so sums that agree to it are ties, whatever their float bits.
inline constexpr double kDoseResolution = 1e-4;

// How the Mann-Kendall variance treats serial correlation of the series.
enum class SerialCorrelation {
    None,      // independent years, as the plain test assumes
    HamedRao,  // Hamed and Rao (1998): the variance scaled by n/n*
};

struct KendallScore {
    int Values = 0;
    double S = 0;                  // sum of sign(y_j - y_i) over i < j
    double Variance = 0;           // of S under no trend, corrected for ties
    bool Ties = false;             // some values are equal at the data's resolution
    bool SerialCorrected = false;  // Variance scaled for serial correlation
};

// S of `values` (in time order) after rounding them to `resolution`.
KendallScore KendallScoreOf(std::span<const double> values, double resolution = kDoseResolution);

// The two-sided p-value of S: empty below 3 values or without variance. For
// at most kExactKendallValues values without ties (and no serial
// correction), from the exact distribution of S; otherwise the normal
// approximation Z = (S - sign S) / sqrt(Variance).
inline constexpr int kExactKendallValues = 10;
std::optional<double> KendallP(const KendallScore& score);

// Variance multiplied by Hamed and Rao's n/n*: from the autocorrelations of
// the ranks of the series detrended by `slopePerYear` (Sen's slope), those
// significant at 5 % only. Empty when the correction leaves no positive
// variance.
std::optional<KendallScore> HamedRaoCorrected(KendallScore score, std::span<const double> years,
                                              std::span<const double> values, double slopePerYear);

// The seasonal Kendall test: each season's (month's) score added.
KendallScore SeasonalScore(std::span<const KendallScore> seasons);
// Its p-value: the normal approximation with continuity correction.
std::optional<double> SeasonalKendallP(const KendallScore& total);

// The probability that S >= s for n values without ties (n <= 10).
double ExactKendallTail(int n, double s);

}  // namespace cie
