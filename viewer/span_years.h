// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the years of a span one after the other, as Read years and the
// two sums exports do: the view shows the year in progress (visible for the
// reader's whole life, hidden again on every way out, errors included), the
// window is repainted before each year and the progress bar follows the read.
#include <cstdint>

#include "engine/year_file.h"
#include "engine/year_reader.h"
#include "engine/year_source.h"
#include "viewer/location.h"
#include "viewer/view.h"

namespace cie {

// The engine's progress callback: moves the view's progress bar.
Progress ProgressBarOf(View& view);

class SpanYearReader {
public:
    // Shows the year in progress.
    SpanYearReader(YearReader& reader, View& view, GridCell cell);
    // Hides it.
    ~SpanYearReader();
    SpanYearReader(const SpanYearReader&) = delete;
    SpanYearReader& operator=(const SpanYearReader&) = delete;

    // Reads one year of the span: only the cell's latitude is needed, so only
    // it is filled. Errors of the read (FloatingPointOverflow) pass through.
    const YearGridArray& Read(std::int64_t year);
    // Read as a source for the writers; valid while this reader lives.
    YearGridSource Source();
    const GridCell& Cell() const { return cell_; }

private:
    YearReader& reader_;
    View& view_;
    GridCell cell_;
    Progress progress_;
};

}  // namespace cie
