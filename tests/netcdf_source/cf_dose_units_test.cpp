// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/cf_dose_units.h"

#include <gtest/gtest.h>

#include <optional>

namespace cie {
namespace {

// Runs DoseUnitsToKilojoules over a table of unit strings. Energy per square metre gives the
// factor to kJ m-2, whichever separator, exponent style or order of terms is used; a watt second
// is a joule, hence 0.001. Other quantities and malformed strings must give an empty optional.
TEST(CfDoseUnits, UsualSpellingsOfADose) {
    struct Case {
        const char* Units;
        std::optional<double> Factor;
    };
    const Case cases[] = {
        {"kJ m-2", 1.0},
        {"kJ/m2", 1.0},
        {"kJ m**-2", 1.0},
        {"kJ.m-2", 1.0},
        {"kJ m^-2", 1.0},
        {"kJ*m-2", 1.0},
        {"kJ/m^2", 1.0},
        {"kJ/m\xC2\xB2", 1.0},
        {"m-2 kJ", 1.0},
        {"J m-2", 0.001},
        {"J/m^2", 0.001},
        {"J/m2", 0.001},
        {"W s m-2", 0.001},
        {"W.s.m-2", 0.001},
        {"W s/m2", 0.001},
        {"s W m-2", 0.001},
        {"W m-2", std::nullopt},  // an irradiance, not a dose
        {"kJ m-2 s-1", std::nullopt},
        {"kJ", std::nullopt},
        {"m-2", std::nullopt},
        {"J m-3", std::nullopt},
        {"kJ//m2", std::nullopt},
        {"kJ/", std::nullopt},
        {"K m-2", std::nullopt},
        {"1", std::nullopt},
        {"", std::nullopt},
        {"kJ2 m-2", std::nullopt},
        {"kJ m-", std::nullopt},
    };
    // An empty optional equals only another empty one, so a factor returned for a refused string
    // fails the case.
    for (const Case& c : cases) EXPECT_EQ(DoseUnitsToKilojoules(c.Units), c.Factor) << '"' << c.Units << '"';
}

}  // namespace
}  // namespace cie
