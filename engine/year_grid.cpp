#include "engine/year_grid.h"

#include <cstring>

namespace cie {

YearGridArray YearGrid{};

void ClearYearGrid() { std::memset(YearGrid, 0, sizeof YearGrid); }

}  // namespace cie
