#include "viewer/command_support.h"

#include "text/number_format.h"

namespace cie {

Progress ProgressBarOf(View& view) {
    return [&view](int position) { view.SetProgress(position); };
}

Location ClampedLocation(const View& view) {
    return {ClampToRange(Spin::SElat, view.SpinValue(Spin::SElat)), ClampToRange(Spin::SElon, view.SpinValue(Spin::SElon))};
}

void ReadSpanYear(View& view, std::int64_t year, const Location& cell, const Progress& progress) {
    view.SetCaption(Caption::Label9, IntField(year, 0));
    view.RepaintNow();
    // Only the one cell is needed, so only its latitude is stored.
    ReadYearFileAtLatitude(static_cast<std::int32_t>(year), cell.lat, progress);
    view.YearRead(static_cast<std::int32_t>(year));
}

}  // namespace cie
