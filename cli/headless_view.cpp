// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/headless_view.h"

#include "text/number_format.h"
#include "viewer/captions.h"
#include "viewer/spin_controls.h"

namespace cie::cli {

namespace {

// Stands in for the window when commands run without a screen. Spin values and the separator
// choice are fixed at construction, while captions and table cells are stored as they are set and
// joined into text on request. Progress goes to a terminal line labelled with the current activity
// and year, and a save question is answered from a path stored beforehand.
std::size_t IndexOf(Caption caption) { return static_cast<std::size_t>(caption); }

// The limits repeat kColumns and kRows, which are private to the class, and must change with them.
bool IsCell(int column, int row) { return column >= 0 && column < 5 && row >= 0 && row < 14; }

}  // namespace

SpinValues StartSpinValues(const FieldRanges& ranges) {
    SpinValues values{};
    // The index is cast to Spin, so SpinValues must have one entry for each enumerator, in enum
    // order.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = RangeOf(static_cast<Spin>(i), ranges).Start;
    return values;
}

HeadlessView::HeadlessView(const SpinValues& spins, bool semicolon, std::ostream* progress, YearSpan years)
    : spins_(spins), semicolon_(semicolon), progress_(progress) {
    // The captions of the window as it opens.
    captions_[IndexOf(Caption::TableTitle)] = std::string("Monthly statistic:");
    captions_[IndexOf(Caption::YearInProgress)] = std::string(10, ' ');
    captions_[IndexOf(Caption::ReadYearButton)] = ReadYearCaption(RangeOf(Spin::StartYear, years).Start);
    captions_[IndexOf(Caption::ReadYearsButton)] =
        ReadYearsCaption(RangeOf(Spin::StartYear, years).Start, RangeOf(Spin::EndYear, years).Start);
    captions_[IndexOf(Caption::DayValue)] = std::string("0");
}

int HeadlessView::SpinValue(Spin spin) const { return spins_[static_cast<std::size_t>(spin)]; }

void HeadlessView::SetCaption(Caption caption, const std::string& text) { captions_[IndexOf(caption)] = text; }

void HeadlessView::SetCell(int column, int row, const std::string& text) {
    // A cell outside the table is dropped silently, which keeps the array access in range.
    if (IsCell(column, row)) cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void HeadlessView::SetProgress(int position) {
    // The readers report every line: without a terminal there is nothing to build.
    if (!progress_.HasTerminal()) return;
    std::string label = activity_;
    // Year 0 stands for nothing to show, whether the year is hidden or none has started; the label
    // is then the activity alone.
    const std::int32_t year = yearInProgressVisible_ ? yearInProgress_ : 0;
    if (year != 0) label.append(" ").append(IntField(year, 0));
    progress_.Draw(label, position);
}

void HeadlessView::SetYearInProgressVisible(bool visible) { yearInProgressVisible_ = visible; }

void HeadlessView::YearStarted(std::int32_t year) { yearInProgress_ = year; }

void HeadlessView::RepaintNow() {}

std::optional<std::string> HeadlessView::AskSavePath(const std::string&) {
    std::optional<std::string> answer;
    // The swap empties saveAnswer_, so one stored path answers one question and the next call
    // returns nullopt, as if cancelled.
    answer.swap(saveAnswer_);
    return answer;
}

bool HeadlessView::SemicolonSelected() const { return semicolon_; }

void HeadlessView::EndProgressLine() { progress_.End(); }

const std::string& HeadlessView::CaptionText(Caption caption) const { return captions_[IndexOf(caption)]; }

std::string HeadlessView::ShowText() const {
    std::string text = CaptionText(Caption::TableTitle) + "\n";
    for (const auto& row : cells_) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            // The TAB goes before each cell but the first, so a row of 5 cells has 4 TABs even
            // when cells are empty.
            if (column > 0) text += '\t';
            text += row[column];
        }
        text += '\n';
    }
    return text + CaptionText(Caption::DayValue) + "\n";
}

}  // namespace cie::cli
