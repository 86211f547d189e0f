// The day-value box.
#include "engine/year_grid.h"
#include "text/number_format.h"
#include "viewer/commands.h"
#include "viewer/spin_controls.h"

namespace cie {

void ShowDayValue(View& view) {
    const int day = view.SpinValue(Spin::SEDfrom);
    const int month = view.SpinValue(Spin::SEMfrom);
    const int lat = view.SpinValue(Spin::SElat);
    const int lon = view.SpinValue(Spin::SElon);
    // Read year runs only with these in range; a value outside would index
    // past the grid, so the box keeps what it shows.
    if (!IsGridDay(day) || !IsGridMonth(month) || !IsGridCell(lat, lon)) return;
    view.SetCaption(Caption::StaticText1, FormatDose(static_cast<double>(GridDose(month, day, lon, lat))));
}

}  // namespace cie
