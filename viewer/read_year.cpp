// SPDX-License-Identifier: GPL-3.0-or-later
// Read year: one year's statistics at the chosen cell.
#include "engine/statistics.h"
#include "engine/year_file.h"
#include "viewer/captions.h"
#include "viewer/commands.h"
#include "viewer/location.h"
#include "viewer/span_years.h"
#include "viewer/spin_controls.h"

namespace cie {

namespace {

// Every edit of these runs Read year, including the keys of a value still
// being typed; such a value is left alone until the control corrects it on
// losing focus, which is a change and runs Read year again.
bool StartDayAndCellInRange(const View& view, const FieldRanges& ranges) {
    for (const Spin spin : {Spin::StartDay, Spin::StartMonth, Spin::Latitude, Spin::Longitude})
        if (!InRange(spin, view.SpinValue(spin), ranges)) return false;
    return true;
}

// On a grid of its own only the cell's days of the year are read, each time:
// a strided read of a year's days is quick, and no grid block is kept.
void AddOtherGridYear(ViewerState& state, View& view, int year) {
    const CellPlace cell = ChosenCell(state.Reader.Source(), view);
    const Progress progress = ProgressBarOf(view);
    progress(0);
    state.OtherGridCellYear = state.Reader.OtherGrid->CellYear(cell.Row, cell.Column, year);
    progress(9 * kMonths);
    view.CellYearRead(year, cell, state.OtherGridCellYear);
    AccumulateCell(state.Statistics, state.OtherGridCellYear);
    view.SetCaption(Caption::TableTitle, OneYearCaption(year, cell.Lat, cell.Lon));
}

void AddYearFileYear(ViewerState& state, View& view, int year) {
    const int lat = view.SpinValue(Spin::Latitude);
    const int lon = view.SpinValue(Spin::Longitude);
    // Without a pending reload the grid normally still holds the start year
    // and is only walked again; a sums export may have loaded another year since.
    if (state.ReloadNeeded || state.Reader.GridYear != year) {
        ReadYearFile(state.Reader, year, ProgressBarOf(view));
        view.YearRead(year, state.Reader.Grid());
    }
    AccumulateLocation(state.Statistics, state.Reader.Grid(), lat, lon);
    view.SetCaption(Caption::TableTitle, OneYearCaption(year, lat, lon));
}

}  // namespace

void ReadYear(ViewerState& state, View& view) {
    if (!StartDayAndCellInRange(view, FieldRangesOf(state.Reader.Source()))) return;
    const int year = view.SpinValue(Spin::StartYear);

    ResetRun(state.Statistics);
    state.Statistics.YearCount = 1;
    if (state.Reader.OtherGrid)
        AddOtherGridYear(state, view, year);
    else
        AddYearFileYear(state, view, year);
    state.ReloadNeeded = false;
    FinishStatistics(state.Statistics);
    ShowStatistics(state.Statistics, view);
    ShowDayValue(state, view);
    state.SingleYearView = true;
}

}  // namespace cie
