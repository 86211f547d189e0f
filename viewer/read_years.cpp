// Read years (BitBtn3): the statistics of SERfrom..SERto taken together.
#include <cstdint>

#include "engine/process_state.h"
#include "engine/statistics.h"
#include "engine/year_file.h"
#include "viewer/captions.h"
#include "viewer/command_support.h"
#include "viewer/commands.h"

namespace cie {

void BitBtn3Click(View& view) {
    State.SingleYearView = false;
    State.ReloadNeeded = true;
    ResetStatistics(State.Statistics);
    ResetTotals(State.Statistics);
    view.SetLabel9Visible(true);
    const Label9Hider hider(view);

    // 64 bits: a year typed far out of range must not overflow the count.
    const std::int64_t firstYear = view.SpinValue(Spin::SERfrom);
    const std::int64_t lastYear = view.SpinValue(Spin::SERto);
    State.Statistics.YearCount = static_cast<std::int32_t>(lastYear - firstYear + 1);
    const Location cell = ClampedLocation(view);
    const Progress progress = ProgressBarOf(view);
    for (std::int64_t year = firstYear; year <= lastYear; ++year) {
        ReadSpanYear(view, year, cell, progress);
        AccumulateLocation(State.Statistics, cell.lat, cell.lon);
    }
    FinishStatistics(State.Statistics);
    ShowStatistics(view);
    view.SetCaption(Caption::Label6, SpanCaption(firstYear, lastYear, cell.lat, cell.lon));
}

}  // namespace cie
