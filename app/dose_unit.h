// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit the Map, Region and Charts pages show doses in: kJ/m2, as the
// data set and the exports have them, or the standard erythemal dose
// (1 SED = 100 J/m2 erythemally weighted, so 1 kJ/m2 = 10 SED).
#include <QComboBox>
#include <QString>

namespace cie {

enum class DoseUnit { KilojoulesPerSquareMetre, Sed };

inline constexpr double kSedPerKilojoule = 10.0;

inline double InUnit(double kilojoules, DoseUnit unit) {
    return unit == DoseUnit::Sed ? kilojoules * kSedPerKilojoule : kilojoules;
}
inline QString UnitName(DoseUnit unit) { return unit == DoseUnit::Sed ? QStringLiteral("SED") : "kJ/m2"; }
// A text naming kJ/m2 with the unit's name instead.
inline QString InUnitName(QString text, DoseUnit unit) { return text.replace("kJ/m2", UnitName(unit)); }

// A combo box of the two units, kJ/m2 first and chosen.
QComboBox* NewUnitBox(QWidget* parent, const char* name);
inline DoseUnit UnitOf(const QComboBox* box) { return static_cast<DoseUnit>(box->currentData().toInt()); }

}  // namespace cie
