// SPDX-License-Identifier: GPL-3.0-or-later
// Changes of the start or end year: a reload becomes pending.
#include "viewer/captions.h"
#include "viewer/commands.h"

namespace cie {

namespace {

// Reads no file itself: the grid and statistics in `state` keep the earlier data until a later
// command reads.
void ReloadPending(ViewerState& state, View& view) {
    view.SetProgress(0);
    state.ReloadNeeded = true;
}

}  // namespace

void StartYearChanged(ViewerState& state, View& view) {
    ReloadPending(state, view);
    // May be a half-typed year outside the control's range; it goes into the captions unchecked.
    const int firstYear = view.SpinValue(Spin::StartYear);
    view.SetCaption(Caption::ReadYearButton, ReadYearCaption(firstYear));
    // The span caption names both years, so it changes here too: start 1960 with end 2002 gives
    // "Read years 1960-2002".
    view.SetCaption(Caption::ReadYearsButton, ReadYearsCaption(firstYear, view.SpinValue(Spin::EndYear)));
}

// Raises the same flag although the start year stays, so the next Read year reads its file again.
void EndYearChanged(ViewerState& state, View& view) {
    ReloadPending(state, view);
    const int firstYear = view.SpinValue(Spin::StartYear);
    view.SetCaption(Caption::ReadYearsButton, ReadYearsCaption(firstYear, view.SpinValue(Spin::EndYear)));
    view.SetCaption(Caption::ReadYearButton, ReadYearCaption(firstYear));
}

}  // namespace cie
