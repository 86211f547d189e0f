// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window without a screen: spin values fixed from the command line,
// captions and table cells kept for `show`, the save dialog answered with
// the FILE of the running step.
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "cli/progress_line.h"
#include "engine/year_span.h"
#include "viewer/spin_controls.h"
#include "viewer/view.h"

namespace cie::cli {

// One value per Spin, in the order of the enum.
using SpinValues = std::array<int, 8>;

// The window's start values.
SpinValues StartSpinValues(const FieldRanges& ranges = {});

class HeadlessView : public View {
public:
    // `progress`: where to draw a progress line (a terminal), or nullptr;
    // `years`: those of the data set, whose first and last the window's
    // captions name as it opens.
    HeadlessView(const SpinValues& spins, bool semicolon, std::ostream* progress, YearSpan years = kDataYears);

    int SpinValue(Spin spin) const override;
    void SetCaption(Caption caption, const std::string& text) override;
    void SetCell(int column, int row, const std::string& text) override;
    void SetProgress(int position) override;
    void SetYearInProgressVisible(bool visible) override;
    void RepaintNow() override;
    // The path given by AnswerSaveDialogWith, once; after that, cancelled.
    std::optional<std::string> AskSavePath(const std::string& proposedName) override;
    bool SemicolonSelected() const override;
    void YearStarted(std::int32_t year) override;

    void AnswerSaveDialogWith(const std::string& path) { saveAnswer_ = path; }
    // Names the step in the progress line.
    void SetActivity(const std::string& activity) { activity_ = activity; }
    // Wipes the progress line, if one was drawn.
    void EndProgressLine();

    const std::string& CaptionText(Caption caption) const;

    // The table title, the 14 table rows with TAB between cells, the day value; LF ends.
    std::string ShowText() const;

private:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 14;

    SpinValues spins_;
    bool semicolon_;
    ProgressLine progress_;
    std::array<std::string, 5> captions_;
    std::array<std::array<std::string, kColumns>, kRows> cells_{};
    bool yearInProgressVisible_ = true;
    std::int32_t yearInProgress_ = 0;  // 0: none yet
    std::optional<std::string> saveAnswer_;
    std::string activity_;
};

}  // namespace cie::cli
