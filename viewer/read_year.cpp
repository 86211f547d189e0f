// SPDX-License-Identifier: GPL-3.0-or-later
// Read year: one year's statistics at the chosen cell.
#include "engine/statistics.h"
#include "engine/year_file.h"
#include "viewer/captions.h"
#include "viewer/commands.h"
#include "viewer/span_years.h"
#include "viewer/spin_controls.h"

namespace cie {

namespace {

// Every edit of these runs Read year, including the keys of a value still
// being typed; such a value is left alone until the control corrects it on
// losing focus, which is a change and runs Read year again.
bool StartDayAndCellInRange(const View& view) {
    for (const Spin spin : {Spin::StartDay, Spin::StartMonth, Spin::Latitude, Spin::Longitude})
        if (!InRange(spin, view.SpinValue(spin))) return false;
    return true;
}

}  // namespace

void ReadYear(ViewerState& state, View& view) {
    if (!StartDayAndCellInRange(view)) return;
    const int year = view.SpinValue(Spin::StartYear);
    const int lat = view.SpinValue(Spin::Latitude);
    const int lon = view.SpinValue(Spin::Longitude);

    ResetRun(state.Statistics);
    state.Statistics.YearCount = 1;
    // Without a pending reload the grid normally still holds the start year
    // and is only walked again; a sums export may have loaded another year since.
    if (state.ReloadNeeded || state.Reader.GridYear != year) {
        ReadYearFile(state.Reader, year, ProgressBarOf(view));
        view.YearRead(year, state.Reader.Grid());
    }
    AccumulateLocation(state.Statistics, state.Reader.Grid(), lat, lon);
    view.SetCaption(Caption::TableTitle, OneYearCaption(year, lat, lon));
    state.ReloadNeeded = false;
    FinishStatistics(state.Statistics);
    ShowStatistics(state.Statistics, view);
    ShowDayValue(state, view);
    state.SingleYearView = true;
}

}  // namespace cie
