// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewing commands: what the window's buttons and spin controls run.
// Each reads the controls through the view at the moment of use and keeps
// what lasts between commands in the ViewerState. Errors of the engine
// (PlatformError) pass out to the caller, which shows them.
#include "engine/statistics.h"
#include "viewer/view.h"
#include "viewer/viewer_state.h"

namespace cie {

// Read year: the statistics of the start year at the chosen cell, and the
// start day's dose. Runs on a click and on every change of the start day,
// the start month, the latitude and the longitude.
void ReadYear(ViewerState& state, View& view);
// Read years: the statistics of the start to the end year taken together.
void ReadYears(ViewerState& state, View& view);
// A change of the start or the end year: a reload becomes pending and the
// read buttons name the years.
void StartYearChanged(ViewerState& state, View& view);
void EndYearChanged(ViewerState& state, View& view);
// The table's fixed headings.
void LabelStatisticsTable(View& view);
// The 52 value cells from `statistics`; the view is told afterwards.
void ShowStatistics(const StatisticsRecord& statistics, View& view);
// The start day's dose at the chosen cell, from the grid as it is.
void ShowDayValue(const ViewerState& state, View& view);
// What the window's show handler runs after the settings are read: the table
// headings, then a reload marked as pending.
void PrepareShownWindow(ViewerState& state, View& view);

}  // namespace cie
