// Read year (BitBtn2): one year's statistics at the chosen cell.
#include "engine/process_state.h"
#include "engine/statistics.h"
#include "engine/year_file.h"
#include "viewer/captions.h"
#include "viewer/command_support.h"
#include "viewer/commands.h"

namespace cie {

namespace {

// Every edit of these runs Read year, including the keys of a value still
// being typed; such a value is left alone until the control corrects it on
// losing focus, which is a change and runs Read year again.
bool StartDayAndCellInRange(const View& view) {
    for (const Spin spin : {Spin::SEDfrom, Spin::SEMfrom, Spin::SElat, Spin::SElon})
        if (!InRange(spin, view.SpinValue(spin))) return false;
    return true;
}

}  // namespace

void BitBtn2Click(View& view) {
    if (!StartDayAndCellInRange(view)) return;
    const int year = view.SpinValue(Spin::SERfrom);
    const int lat = view.SpinValue(Spin::SElat);
    const int lon = view.SpinValue(Spin::SElon);

    ResetStatistics(State.Statistics);
    ResetTotals(State.Statistics);
    State.Statistics.YearCount = 1;
    // Without a pending reload the grid normally still holds SERfrom's year and
    // is only walked again; a sums export may have loaded another year since.
    if (State.ReloadNeeded || State.GridYear != year) {
        ReadYearFile(year, ProgressBarOf(view));
        view.YearRead(year);
    }
    AccumulateLocation(State.Statistics, lat, lon);
    view.SetCaption(Caption::Label6, OneYearCaption(year, lat, lon));
    State.ReloadNeeded = false;
    FinishStatistics(State.Statistics);
    ShowStatistics(view);
    ShowDayValue(view);
    State.SingleYearView = true;
}

}  // namespace cie
