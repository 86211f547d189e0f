// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_reader.h"

#include <utility>

namespace cie {

// Allocates the grid block once, on the heap; the DoseSource constructor delegates here, then
// shares the source's data sets.
YearReader::YearReader(std::string dataDir) : DataDir(std::move(dataDir)), block_(std::make_unique<Block>()) {}

YearReader::YearReader(const DoseSource& source) : YearReader(source.DataDir) {
    Netcdf = source.Netcdf;
    OtherGrid = source.OtherGrid;
}

}  // namespace cie
