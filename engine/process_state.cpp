/*
 * Defines the one state object kept between commands and resets it together with the year grid, so
 * that GridYear and GridOnlyLatitude do not describe a grid that has been cleared.
 */
#include "engine/process_state.h"

#include "engine/year_grid.h"

namespace cie {

ProcessState State;

void ResetProcessState() {
    State = ProcessState{};
    ClearYearGrid();
}

}  // namespace cie
