#include "cli/headless_view.h"

#include "viewer/spin_controls.h"

namespace cie::cli {

namespace {

std::size_t IndexOf(Caption caption) { return static_cast<std::size_t>(caption); }

bool IsCell(int column, int row) { return column >= 0 && column < 5 && row >= 0 && row < 14; }

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SpinValues StartSpinValues() {
    SpinValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = RangeOf(static_cast<Spin>(i)).start;
    return values;
}

HeadlessView::HeadlessView(const SpinValues& spins, bool semicolon, std::ostream* progress)
    : spins_(spins), semicolon_(semicolon), progress_(progress) {
    // The captions of the window as it opens.
    captions_[IndexOf(Caption::Label6)] = std::string("Monthly statistic:");
    captions_[IndexOf(Caption::Label9)] = std::string(10, ' ');
    captions_[IndexOf(Caption::BitBtn2)] = std::string("Read year 1958");
    captions_[IndexOf(Caption::BitBtn3)] = std::string("Read years 1958-2002");
    captions_[IndexOf(Caption::StaticText1)] = std::string("0");
}

int HeadlessView::SpinValue(Spin spin) const { return spins_[static_cast<std::size_t>(spin)]; }

void HeadlessView::SetCaption(Caption caption, const std::string& text) { captions_[IndexOf(caption)] = text; }

void HeadlessView::SetCell(int column, int row, const std::string& text) {
    if (IsCell(column, row)) cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void HeadlessView::SetProgress(int position) {
    std::string label = activity_;
    const std::string year = Trimmed(CaptionText(Caption::Label9));
    if (label9Visible_ && !year.empty()) label += " " + year;
    progress_.Draw(label, position);
}

void HeadlessView::SetLabel9Visible(bool visible) { label9Visible_ = visible; }

void HeadlessView::RepaintNow() {}

std::optional<std::string> HeadlessView::AskSavePath(const std::string&) {
    std::optional<std::string> answer;
    answer.swap(saveAnswer_);
    return answer;
}

bool HeadlessView::SemicolonSelected() const { return semicolon_; }

void HeadlessView::EndProgressLine() { progress_.End(); }

const std::string& HeadlessView::CaptionText(Caption caption) const { return captions_[IndexOf(caption)]; }

std::string HeadlessView::Cell(int column, int row) const {
    return IsCell(column, row) ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : std::string();
}

std::string HeadlessView::ShowText() const {
    std::string text = CaptionText(Caption::Label6) + "\n";
    for (const auto& row : cells_) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) text += '\t';
            text += row[column];
        }
        text += '\n';
    }
    return text + CaptionText(Caption::StaticText1) + "\n";
}

}  // namespace cie::cli
