#pragma once
// The viewing commands: what the window's buttons and spin controls run.
// Each reads the controls through the view at the moment of use and keeps
// its state in State (engine/process_state.h). Errors of the engine
// (PlatformError) pass out to the caller, which shows them.
#include "viewer/view.h"

namespace cie {

// Read year: statistics of SERfrom's year at the chosen cell, and the start
// day's dose. Runs on a click of BitBtn2 and on every change of SEDfrom,
// SEMfrom, SElat and SElon.
void BitBtn2Click(View& view);
// Read years: statistics of SERfrom..SERto together.
void BitBtn3Click(View& view);
void SERfromChange(View& view);
void SERtoChange(View& view);
// The table's fixed headings.
void LabelStatisticsTable(View& view);
// The 52 value cells from State.Statistics.
void ShowStatistics(View& view);
// The start day's dose at the chosen cell into StaticText1.
void ShowDayValue(View& view);
// What the window's show handler runs after the settings are read: the table
// headings, then a reload marked as pending.
void PrepareShownWindow(View& view);

}  // namespace cie
