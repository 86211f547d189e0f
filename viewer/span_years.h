// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the years of a span one after the other, as Read years and the
// two sums exports do: the view shows the year in progress (visible for the
// reader's whole life, hidden again on every way out, errors included), the
// window is repainted before each year and the progress bar follows the read.
#include <cstdint>

#include "engine/cell_years.h"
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
    SpanYearReader(YearReader& reader, View& view, CellPlace cell);
    // Hides it.
    ~SpanYearReader();
    SpanYearReader(const SpanYearReader&) = delete;
    SpanYearReader& operator=(const SpanYearReader&) = delete;

    // Reads the cell's year: of a year file only the cell's latitude is
    // filled; of a data set on a grid of its own only the cell's days are
    // read. Errors of the read (FloatingPointOverflow) pass through.
    const CellDoses& Read(std::int64_t year);
    // Read as a source for the writers; valid while this reader lives.
    CellYearSource Source();
    const CellPlace& Cell() const { return cell_; }

private:
    YearReader& reader_;
    View& view_;
    CellPlace cell_;
    Progress progress_;
    CellDoses doses_{};
};

}  // namespace cie
