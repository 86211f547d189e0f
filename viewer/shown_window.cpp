// SPDX-License-Identifier: GPL-3.0-or-later
// What the window runs once it is shown.
#include "viewer/commands.h"

namespace cie {

void PrepareShownWindow(ViewerState& state, View& view) {
    LabelStatisticsTable(view);
    state.ReloadNeeded = true;
}

}  // namespace cie
