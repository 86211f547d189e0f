// SPDX-License-Identifier: GPL-3.0-or-later
// Read years: the statistics of the start to the end year taken together.
#include <cstdint>

#include "engine/statistics.h"
#include "viewer/captions.h"
#include "viewer/commands.h"
#include "viewer/location.h"
#include "viewer/span_years.h"

namespace cie {

void ReadYears(ViewerState& state, View& view) {
    state.SingleYearView = false;
    state.ReloadNeeded = true;
    ResetRun(state.Statistics);
    SpanYearReader years(state.Reader, view, ChosenCell(state.Reader.Source(), view));
    const CellPlace cell = years.Cell();

    // 64 bits: a year typed far out of range must not overflow the count.
    const std::int64_t firstYear = view.SpinValue(Spin::StartYear);
    const std::int64_t lastYear = view.SpinValue(Spin::EndYear);
    state.Statistics.YearCount = static_cast<std::int32_t>(lastYear - firstYear + 1);
    for (std::int64_t year = firstYear; year <= lastYear; ++year) AccumulateCell(state.Statistics, years.Read(year));
    FinishStatistics(state.Statistics);
    ShowStatistics(state.Statistics, view);
    view.SetCaption(Caption::TableTitle, SpanCaption(firstYear, lastYear, cell.Lat, cell.Lon));
}

}  // namespace cie
