// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/span_years.h"

#include "text/number_format.h"

namespace cie {

Progress ProgressBarOf(View& view) {
    return [&view](int position) { view.SetProgress(position); };
}

SpanYearReader::SpanYearReader(YearReader& reader, View& view, GridCell cell)
    : reader_(reader), view_(view), cell_(cell), progress_(ProgressBarOf(view)) {
    view_.SetYearInProgressVisible(true);
}

SpanYearReader::~SpanYearReader() { view_.SetYearInProgressVisible(false); }

const YearGridArray& SpanYearReader::Read(std::int64_t year) {
    const auto year32 = static_cast<std::int32_t>(year);
    view_.YearStarted(year32);
    view_.SetCaption(Caption::YearInProgress, IntField(year, 0));
    view_.RepaintNow();
    ReadYearFileAtLatitude(reader_, year32, cell_.Lat, progress_);
    view_.YearRead(year32, reader_.Grid());
    return reader_.Grid();
}

YearGridSource SpanYearReader::Source() {
    return [this](std::int32_t year) -> const YearGridArray& { return Read(year); };
}

}  // namespace cie
