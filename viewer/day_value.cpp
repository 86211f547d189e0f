// SPDX-License-Identifier: GPL-3.0-or-later
// The day-value box.
#include "engine/year_grid.h"
#include "text/number_format.h"
#include "viewer/commands.h"
#include "viewer/spin_controls.h"

namespace cie {

void ShowDayValue(const ViewerState& state, View& view) {
    const int day = view.SpinValue(Spin::StartDay);
    const int month = view.SpinValue(Spin::StartMonth);
    const int lat = view.SpinValue(Spin::Latitude);
    const int lon = view.SpinValue(Spin::Longitude);
    // Read year runs only with these in range; a value outside would index
    // past the grid, so the box keeps what it shows.
    if (!IsGridDay(day) || !IsGridMonth(month)) return;
    if (state.Reader.OtherGrid) {
        // The cell's year Read year read last.
        const float dose =
            state.OtherGridCellYear[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(day - 1)];
        view.SetCaption(Caption::DayValue, FormatDose(static_cast<double>(dose)));
        return;
    }
    if (!IsGridCell(lat, lon)) return;
    view.SetCaption(Caption::DayValue,
                    FormatDose(static_cast<double>(GridDose(state.Reader.Grid(), month, day, {lat, lon}))));
}

}  // namespace cie
