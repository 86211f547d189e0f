#pragma once
// Small pieces every command that reads years shares: the progress callback,
// the location it indexes the grid with, and Label9's way out.
#include <cstdint>

#include "engine/year_file.h"
#include "viewer/spin_controls.h"
#include "viewer/view.h"

namespace cie {

// The engine's progress callback: moves the view's progress bar.
Progress ProgressBarOf(View& view);

// A grid cell, whole degrees: lat 31..80 N, lon -25..35 E.
struct Location {
    int lat = 0;
    int lon = 0;
};

// SElat and SElon brought into their ranges. In the window they are in range
// by the time a button is clicked; this only keeps the grid index sound.
Location ClampedLocation(const View& view);

// One year of a span at the cell's latitude, as Read years and the sums
// exports read it: Label9 names the year and the window repaints before its
// file is read; the view is told once it is in the grid.
void ReadSpanYear(View& view, std::int64_t year, const Location& cell, const Progress& progress);

// Hides Label9 when the command ends, by any way out, errors included.
class Label9Hider {
public:
    explicit Label9Hider(View& view) : view_(view) {}
    ~Label9Hider() { view_.SetLabel9Visible(false); }
    Label9Hider(const Label9Hider&) = delete;
    Label9Hider& operator=(const Label9Hider&) = delete;

private:
    View& view_;
};

}  // namespace cie
