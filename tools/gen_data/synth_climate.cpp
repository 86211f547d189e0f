// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth_climate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/calendar.h"

namespace cie::gendata {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;

std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Mean total ozone column (DU) by latitude and season: more towards the pole,
// with a spring maximum (around 10 April) that grows with latitude.
double SeasonalOzone(double latDeg, int dayIndex, int daysInYear) {
    const double north = latDeg - kLatFirst;
    const double mean = 285.0 + 1.3 * north;
    const double amplitude = 12.0 + 0.8 * north;
    const double phase = 2.0 * kPi * (dayIndex - 99) / daysInYear;
    return mean + amplitude * std::cos(phase);
}

double RawClearSky(double latDeg, int dayIndex, int daysInYear, double ozoneScale) {
    const double g = 2.0 * kPi * dayIndex / daysInYear;
    // Solar declination and Earth-Sun distance factor (Fourier fits, a few
    // hundredths of a degree / a few 1e-4 off at most).
    const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                        0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    const double distance = 1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) + 0.000719 * std::cos(2 * g) +
                            0.000077 * std::sin(2 * g);
    const double lat = latDeg * kDegToRad;
    const double noonZenith = std::abs(lat - decl);
    const double cosSunrise = -std::tan(lat) * std::tan(decl);
    if (noonZenith >= kPi / 2 || cosSunrise >= 1.0) return 0.0;  // polar night
    const double halfDay = std::acos(std::max(-1.0, cosSunrise));
    const double dayHours = 24.0 * halfDay / kPi;
    const double ozone = SeasonalOzone(latDeg, dayIndex, daysInYear) * ozoneScale;
    // Erythemal irradiance falls by about 1.2 % per 1 % of extra ozone.
    const double ozoneFactor = std::pow(ozone / 300.0, -1.2);
    return distance * std::pow(std::cos(noonZenith), 2.4) * dayHours * ozoneFactor;
}

// Probability-like mapping for the cloud transmission.
double Logit(double p) { return std::log(p / (1.0 - p)); }

// Long-term ozone loss: none before 1980, then a steady decline that
// levels off in the late 1990s, stronger towards the pole.
double OzoneDepletion(int year, double latDeg) {
    const double full = 0.035 + 0.0006 * (latDeg - kLatFirst);
    if (year <= 1979) return 0.0;
    if (year >= 1997) return full;
    return full * (year - 1979) / 18.0;
}

// Median cloud transmission: sunny Mediterranean summers, grey northern
// winters.
double MedianCloudFactor(double latDeg, int dayIndex, int daysInYear) {
    const double north = latDeg - kLatFirst;
    const double summer = 0.985 - 0.009 * north;
    const double winter = 0.70 - 0.005 * north;
    const double s = std::cos(2.0 * kPi * (dayIndex - 196) / daysInYear);
    const double m = 0.5 * (summer + winter) + 0.5 * (summer - winter) * s;
    return std::clamp(m, 0.32, 0.98);
}

// Fronts come in from the Atlantic: cloudier towards the west edge.
double AtlanticShift(int lonDeg) {
    if (lonDeg >= -10) return 0.0;
    return -0.35 * std::min(1.0, (-10.0 - lonDeg) / 8.0);
}

}  // namespace

int DaysInYear(int year) { return cie::IsGregorianLeapYear(year) ? 366 : 365; }

std::uint64_t SplitMix64::Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    return Mix64(state_);
}

double SplitMix64::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double SplitMix64::Gaussian() {
    // Sum of four uniforms, scaled to unit variance: bell-shaped enough for
    // weather noise, tails stop at 3.46 sigma, and needs no libm call.
    const double sum = Uniform() + Uniform() + Uniform() + Uniform();
    return (sum - 2.0) * 1.7320508075688772;
}

std::uint64_t YearSeed(std::uint64_t seed, int year) {
    constexpr std::uint64_t kYearSpread = 0xD1B54A32D192ED03ULL;
    const auto y = static_cast<std::uint64_t>(static_cast<std::uint32_t>(year));
    return Mix64(Mix64(seed) ^ (y * kYearSpread));
}

double ClearSkyDose(double latDeg, int dayIndex, int daysInYear, double ozoneScale) {
    // Anchor: 5.7 kJ/m2 at 40 N on 25 June under the seasonal mean ozone.
    static const double scale = 5.7 / RawClearSky(40.0, 175, 365, 1.0);
    return scale * RawClearSky(latDeg, dayIndex, daysInYear, ozoneScale);
}

SmoothNoise::SmoothNoise(double stepDeg, double dayToDayCorrelation) : step_(stepDeg), rho_(dayToDayCorrelation) {
    // Nodes offset by half a step so no cell sits exactly on a node row.
    const double lat0 = kLatFirst - 0.5 * step_;
    const double lon0 = kLonFirst - 0.5 * step_;
    nodesLat_ = static_cast<int>(std::floor((kLatCount - 1 + 0.5 * step_) / step_)) + 2;
    nodesLon_ = static_cast<int>(std::floor((kLonCount - 1 + 0.5 * step_) / step_)) + 2;
    nodes_.assign(static_cast<std::size_t>(nodesLat_ * nodesLon_), 0.0);
    auto place = [](double t, int limit, std::vector<int>& node, std::vector<double>& weight) {
        const int i = std::min(static_cast<int>(std::floor(t)), limit - 2);
        node.push_back(i);
        weight.push_back(t - i);
    };
    // Plain bilinear blending shrinks the spread between nodes; dividing by the
    // weights' norm keeps unit variance everywhere and stays continuous.
    auto norm = [](double w) { return 1.0 / std::sqrt(w * w + (1 - w) * (1 - w)); };
    for (int r = 0; r < kLatCount; ++r) place((kLatFirst + r - lat0) / step_, nodesLat_, rowNode_, rowWeight_);
    for (int c = 0; c < kLonCount; ++c) place((kLonFirst + c - lon0) / step_, nodesLon_, colNode_, colWeight_);
    for (double w : rowWeight_) rowNorm_.push_back(norm(w));
    for (double w : colWeight_) colNorm_.push_back(norm(w));
}

void SmoothNoise::Advance(SplitMix64& rng) {
    if (!started_) {
        for (double& z : nodes_) z = rng.Gaussian();
        started_ = true;
        return;
    }
    const double innovation = std::sqrt(1.0 - rho_ * rho_);
    for (double& z : nodes_) z = rho_ * z + innovation * rng.Gaussian();
}

void SmoothNoise::Sample(double* out) const {
    for (int r = 0; r < kLatCount; ++r) {
        const auto ur = static_cast<std::size_t>(r);
        const double wy = rowWeight_[ur];
        const double rowNorm = rowNorm_[ur];
        const double* south = &nodes_[static_cast<std::size_t>(rowNode_[ur] * nodesLon_)];
        const double* north = south + nodesLon_;
        for (int c = 0; c < kLonCount; ++c) {
            const auto uc = static_cast<std::size_t>(c);
            const double wx = colWeight_[uc];
            const int j = colNode_[uc];
            const double v =
                (1 - wy) * ((1 - wx) * south[j] + wx * south[j + 1]) + wy * ((1 - wx) * north[j] + wx * north[j + 1]);
            out[r * kLonCount + c] = v * rowNorm * colNorm_[uc];
        }
    }
}

YearClimate::YearClimate(int year, std::uint64_t seed)
    : year_(year),
      days_(DaysInYear(year)),
      rng_(YearSeed(seed, year)),
      yearOzone_(1.0),
      cloudLarge_(6.0, 0.75),
      cloudSmall_(2.0, 0.45),
      ozone_(8.0, 0.85),
      bufA_(kCellsPerDay),
      bufB_(kCellsPerDay),
      bufC_(kCellsPerDay) {
    yearOzone_ = 1.0 + 0.015 * rng_.Gaussian();
}

void YearClimate::NextDay(int dayIndex, double* out) {
    // Always advance every field, polar night or not, so the draws never
    // depend on what the sun does.
    cloudLarge_.Advance(rng_);
    cloudSmall_.Advance(rng_);
    ozone_.Advance(rng_);
    cloudLarge_.Sample(bufA_.data());
    cloudSmall_.Sample(bufB_.data());
    ozone_.Sample(bufC_.data());

    double lonShift[kLonCount];
    for (int c = 0; c < kLonCount; ++c) lonShift[c] = AtlanticShift(kLonFirst + c);

    for (int r = 0; r < kLatCount; ++r) {
        const double lat = kLatFirst + r;
        double* row = out + r * kLonCount;
        const double clear = ClearSkyDose(lat, dayIndex, days_, yearOzone_ * (1.0 - OzoneDepletion(year_, lat)));
        if (clear == 0.0) {
            std::fill(row, row + kLonCount, 0.0);
            continue;
        }
        const double median = MedianCloudFactor(lat, dayIndex, days_);
        const double base = Logit((median - 0.3) / 0.7);
        const double ozoneSpread = 0.03 + 0.0006 * (lat - kLatFirst);
        for (int c = 0; c < kLonCount; ++c) {
            const int i = r * kLonCount + c;
            const double z = 0.8 * bufA_[static_cast<std::size_t>(i)] + 0.6 * bufB_[static_cast<std::size_t>(i)];
            const double cloud = 0.3 + 0.7 / (1.0 + std::exp(-(base + lonShift[c] + 1.3 * z)));
            const double ozone = std::exp(-1.2 * ozoneSpread * bufC_[static_cast<std::size_t>(i)]);
            row[c] = clear * cloud * ozone;
        }
    }
}

}  // namespace cie::gendata
