// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/span_years.h"

#include "text/number_format.h"

namespace cie {

// Reads one cell's years in turn while the view follows along. Read announces the year and
// repaints before the slow work, then takes the cell's days from the other grid or from the year
// file's grid. The constructor and destructor bracket this by showing and hiding the year in
// progress. The reader and view are held by reference and must outlive the object.
Progress ProgressBarOf(View& view) {
    return [&view](int position) { view.SetProgress(position); };
}

SpanYearReader::SpanYearReader(YearReader& reader, View& view, CellPlace cell)
    : reader_(reader), view_(view), cell_(cell), progress_(ProgressBarOf(view)) {
    view_.SetYearInProgressVisible(true);
}

SpanYearReader::~SpanYearReader() { view_.SetYearInProgressVisible(false); }

// The result refers to doses_, which the next Read overwrites; copy it to keep a year.
const CellDoses& SpanYearReader::Read(std::int64_t year) {
    const auto year32 = static_cast<std::int32_t>(year);
    view_.YearStarted(year32);
    view_.SetCaption(Caption::YearInProgress, IntField(year, 0));
    view_.RepaintNow();
    if (reader_.OtherGrid) {
        progress_(0);
        doses_ = reader_.OtherGrid->CellYear(cell_.Row, cell_.Column, year32);
        progress_(9 * kMonths);
        view_.CellYearRead(year32, cell_, doses_);
        return doses_;
    }
    const GridCell cell{static_cast<int>(cell_.Lat), static_cast<int>(cell_.Lon)};
    ReadYearFileAtLatitude(reader_, year32, cell.Lat, progress_);
    view_.YearRead(year32, reader_.Grid());
    doses_ = CellDosesOf(reader_.Grid(), cell);
    return doses_;
}

CellYearSource SpanYearReader::Source() {
    return [this](std::int32_t year) -> const CellDoses& { return Read(year); };
}

}  // namespace cie
