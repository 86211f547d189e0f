// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A synthetic, deterministic climate of daily erythemal UV doses (kJ/m2) on
// the 1-degree grid of the year files: latitudes 31..80 N, longitudes
// -25..35 E. Good enough to look and behave like the real thing (seasons,
// latitude gradient, polar night, moving cloud fields), not to measure it.
#include <cstdint>
#include <vector>

namespace cie::gendata {

inline constexpr int kLatFirst = 31;
inline constexpr int kLatCount = 50;
inline constexpr int kLonFirst = -25;
inline constexpr int kLonCount = 61;
inline constexpr int kCellsPerDay = kLatCount * kLonCount;

int DaysInYear(int year);

// splitmix64: tiny, fast, and identical on every platform, unlike the
// standard distributions whose algorithms each library picks freely.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Uniform();   // [0, 1)
    double Gaussian();  // mean 0, variance 1

private:
    std::uint64_t state_;
};

std::uint64_t YearSeed(std::uint64_t seed, int year);

// Clear-sky dose at `latDeg` on day `dayIndex` (0 = Jan 1); exactly 0 when
// the sun stays below the horizon all day. `ozoneScale` multiplies the
// seasonal total ozone column.
double ClearSkyDose(double latDeg, int dayIndex, int daysInYear, double ozoneScale);

// One noise field on a coarse lat/lon grid, red in time (AR(1)) and made
// smooth in space by bilinear interpolation onto the 1-degree cells.
class SmoothNoise {
public:
    SmoothNoise(double stepDeg, double dayToDayCorrelation);
    void Advance(SplitMix64& rng);  // first call draws the stationary start
    // Interpolated value for every cell, row by row from the south.
    void Sample(double* out) const;

private:
    double step_;
    double rho_;
    int nodesLat_ = 0;
    int nodesLon_ = 0;
    bool started_ = false;
    std::vector<double> nodes_;
    std::vector<int> rowNode_, colNode_;
    std::vector<double> rowWeight_, colWeight_;
    std::vector<double> rowNorm_, colNorm_;
};

// Generates one year, day after day. The whole year depends only on
// (year, seed), so any subset of years can be produced in any order.
class YearClimate {
public:
    YearClimate(int year, std::uint64_t seed);
    int Days() const { return days_; }
    // Must be called for dayIndex 0, 1, 2, ... in turn; fills
    // out[latIndex * kLonCount + lonIndex].
    void NextDay(int dayIndex, double* out);

private:
    int year_;
    int days_;
    SplitMix64 rng_;
    double yearOzone_;
    SmoothNoise cloudLarge_;
    SmoothNoise cloudSmall_;
    SmoothNoise ozone_;
    std::vector<double> bufA_, bufB_, bufC_;
};

}  // namespace cie::gendata
