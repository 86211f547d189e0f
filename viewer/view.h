// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands need of a window: exactly the operations they use, so
// the same command code runs in the Qt window, the command line and tests.
// Controls are named by their role; the window maps them to its widgets.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/statistics.h"
#include "engine/year_grid.h"

namespace cie {

enum class Spin { StartDay, StartMonth, StartYear, EndDay, EndMonth, EndYear, Latitude, Longitude };
enum class Caption {
    TableTitle,       // above the statistics table
    YearInProgress,   // the year a span is reading
    ReadYearButton,   // "Read year 1958"
    ReadYearsButton,  // "Read years 1958-2002"
    DayValue,         // the start day's dose
};

class View {
public:
    virtual ~View() = default;

    // The whole-number value of a spin control as it stands, which while the
    // user types may lie outside the control's range; an empty or malformed
    // text reads as the control's minimum.
    virtual int SpinValue(Spin spin) const = 0;
    virtual void SetCaption(Caption caption, const std::string& text) = 0;
    // The statistics table: 5 columns x 14 rows, (0, 0) top left.
    virtual void SetCell(int column, int row, const std::string& text) = 0;
    // 0..100, more shows a full bar.
    virtual void SetProgress(int position) = 0;
    virtual void SetYearInProgressVisible(bool visible) = 0;
    // Repaint the whole window at once, before the command goes on.
    virtual void RepaintNow() = 0;

    // The save dialog, opened on a proposed bare file name in the work folder:
    // the chosen full path, or nothing when the user cancelled.
    virtual std::optional<std::string> AskSavePath(const std::string& proposedName) = 0;
    // Whether ";" is chosen as the separator; otherwise it is ",".
    virtual bool SemicolonSelected() const = 0;

    // Notices, for views that show more than the commands write.
    // A span's year is about to be read.
    virtual void YearStarted(std::int32_t /*year*/) {}
    // A command has read a year file into `grid` (for a span, only the
    // cell's latitude is filled).
    virtual void YearRead(std::int32_t /*year*/, const YearGridArray& /*grid*/) {}
    // A command has read one cell's year of a data set on a grid of its own.
    virtual void CellYearRead(std::int32_t /*year*/, const CellPlace& /*cell*/, const CellDoses& /*doses*/) {}
    // The table now shows `statistics`.
    virtual void StatisticsShown(const StatisticsRecord& /*statistics*/) {}
};

}  // namespace cie
