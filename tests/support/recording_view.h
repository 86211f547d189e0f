// SPDX-License-Identifier: GPL-3.0-or-later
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
    std::optional<std::string> SaveAnswer;  // nothing: the user cancels
    bool Semicolon = true;

    // --- what the commands did
    // Every call in order, one short text each: "Label9=1958", "repaint",
    // "label9 shown", "progress 0", "cell 1,1", "ask NAME"; so a test can check order.
    std::vector<std::string> Events;
    std::vector<int> Progress;
    std::vector<bool> Label9Visibility;
    std::vector<std::string> ProposedNames;
    int Repaints = 0;
    int CellWrites = 0;

    const std::string& CaptionText(Caption caption) const { return captions_[static_cast<std::size_t>(caption)]; }
    const std::string& Cell(int column, int row) const {
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    bool Label9Visible() const { return Label9Visibility.empty() || Label9Visibility.back(); }
    void Forget() {
        Events.clear();
        Progress.clear();
        Label9Visibility.clear();
        ProposedNames.clear();
        Repaints = 0;
        CellWrites = 0;
    }
    // Events of one kind, such as all "Label9=" captions, in order.
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : Events)
            if (e.rfind(prefix, 0) == 0) found.push_back(e);
        return found;
    }

    // --- View
    int SpinValue(Spin spin) const override { return spins_[static_cast<std::size_t>(spin)]; }
    void SetCaption(Caption caption, const std::string& text) override {
        Events.push_back(std::string(CaptionName(caption)) + "=" + text);
        captions_[static_cast<std::size_t>(caption)] = text;
    }
    void SetCell(int column, int row, const std::string& text) override {
        Events.push_back("cell " + std::to_string(column) + "," + std::to_string(row));
        ++CellWrites;
        cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    }
    void SetProgress(int position) override {
        Events.push_back("progress " + std::to_string(position));
        Progress.push_back(position);
    }
    void SetYearInProgressVisible(bool visible) override {
        Events.push_back(visible ? "label9 shown" : "label9 hidden");
        Label9Visibility.push_back(visible);
    }
    void RepaintNow() override {
        Events.push_back("repaint");
        ++Repaints;
    }
    std::optional<std::string> AskSavePath(const std::string& proposedName) override {
        Events.push_back("ask " + proposedName);
        ProposedNames.push_back(proposedName);
        return SaveAnswer;
    }
    bool SemicolonSelected() const override { return Semicolon; }

private:
    std::array<int, 8> spins_{};
    std::array<std::string, 5> captions_;
    std::array<std::array<std::string, 5>, 14> cells_{};
};

}  // namespace cie::test
