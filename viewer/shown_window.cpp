// What the window runs once it is shown.
#include "engine/process_state.h"
#include "viewer/commands.h"

namespace cie {

void PrepareShownWindow(View& view) {
    LabelStatisticsTable(view);
    State.ReloadNeeded = true;
}

}  // namespace cie
