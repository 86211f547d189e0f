// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dose_unit.h"

namespace cie {

// Builds the unit combo box; each entry carries its DoseUnit as an int in the item data, which
// UnitOf reads back, so the entries' wording is free to change.
QComboBox* NewUnitBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem("kJ/m2", static_cast<int>(DoseUnit::KilojoulesPerSquareMetre));
    box->addItem("SED", static_cast<int>(DoseUnit::Sed));
    box->setToolTip("Unit of the doses shown (1 kJ/m2 = 10 SED)");
    box->setAccessibleName("Dose unit");
    return box;
}

}  // namespace cie
