#pragma once
// A view that records what the commands do to the window, and answers the
// save dialog as a test tells it to.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "viewer/spin_controls.h"
#include "viewer/view.h"

namespace cie::test {

inline const char* CaptionName(Caption caption) {
    switch (caption) {
        case Caption::TableTitle: return "Label6";
        case Caption::YearInProgress: return "Label9";
        case Caption::ReadYearButton: return "BitBtn2";
        case Caption::ReadYearsButton: return "BitBtn3";
        case Caption::DayValue: return "StaticText1";
    }
    return "?";
}

class RecordingView : public View {
public:
    RecordingView() {
        for (std::size_t i = 0; i < spins_.size(); ++i) spins_[i] = RangeOf(static_cast<Spin>(i)).Start;
        captions_ = {"Monthly statistic:", std::string(10, ' '), "Read year 1958", "Read years 1958-2002", "0"};
    }

    // --- what a test sets
    void Set(Spin spin, int value) { spins_[static_cast<std::size_t>(spin)] = value; }
    std::optional<std::string> saveAnswer;  // nothing: the user cancels
    bool semicolon = true;

    // --- what the commands did
    // Every call in order, one short text each: "Label9=1958", "repaint",
    // "label9 shown", "progress 0", "cell 1,1", "ask NAME"; so a test can check order.
    std::vector<std::string> events;
    std::vector<int> progress;
    std::vector<bool> label9Visibility;
    std::vector<std::string> proposedNames;
    int repaints = 0;
    int cellWrites = 0;

    const std::string& CaptionText(Caption caption) const { return captions_[static_cast<std::size_t>(caption)]; }
    const std::string& Cell(int column, int row) const {
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    bool Label9Visible() const { return label9Visibility.empty() || label9Visibility.back(); }
    void Forget() {
        events.clear();
        progress.clear();
        label9Visibility.clear();
        proposedNames.clear();
        repaints = 0;
        cellWrites = 0;
    }
    // Events of one kind, such as all "Label9=" captions, in order.
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) found.push_back(e);
        return found;
    }

    // --- View
    int SpinValue(Spin spin) const override { return spins_[static_cast<std::size_t>(spin)]; }
    void SetCaption(Caption caption, const std::string& text) override {
        events.push_back(std::string(CaptionName(caption)) + "=" + text);
        captions_[static_cast<std::size_t>(caption)] = text;
    }
    void SetCell(int column, int row, const std::string& text) override {
        events.push_back("cell " + std::to_string(column) + "," + std::to_string(row));
        ++cellWrites;
        cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    }
    void SetProgress(int position) override {
        events.push_back("progress " + std::to_string(position));
        progress.push_back(position);
    }
    void SetYearInProgressVisible(bool visible) override {
        events.push_back(visible ? "label9 shown" : "label9 hidden");
        label9Visibility.push_back(visible);
    }
    void RepaintNow() override {
        events.push_back("repaint");
        ++repaints;
    }
    std::optional<std::string> AskSavePath(const std::string& proposedName) override {
        events.push_back("ask " + proposedName);
        proposedNames.push_back(proposedName);
        return saveAnswer;
    }
    bool SemicolonSelected() const override { return semicolon; }

private:
    std::array<int, 8> spins_{};
    std::array<std::string, 5> captions_;
    std::array<std::array<std::string, 5>, 14> cells_{};
};

}  // namespace cie::test
