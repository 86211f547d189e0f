#pragma once
// What the commands need of a window: exactly the operations they use, so
// the same command code runs in the Qt window, the command line and tests.
#include <cstdint>
#include <optional>
#include <string>

namespace cie {

enum class Spin { SEDfrom, SEMfrom, SERfrom, SEDto, SEMto, SERto, SElat, SElon };
enum class Caption { Label6, Label9, BitBtn2, BitBtn3, StaticText1 };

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
    // ProgressBar1; 0..100, more shows a full bar.
    virtual void SetProgress(int position) = 0;
    virtual void SetLabel9Visible(bool visible) = 0;
    // Repaint the whole window at once, before the command goes on.
    virtual void RepaintNow() = 0;

    // The save dialog, opened on a proposed bare file name in the work folder:
    // the chosen full path, or nothing when the user cancelled.
    virtual std::optional<std::string> AskSavePath(const std::string& proposedName) = 0;
    // Whether RadioButton2 (";") is selected; otherwise the separator is ",".
    virtual bool SemicolonSelected() const = 0;

    // Told right after a command has read a year file into the grid, so a
    // view may take what it shows of that year without reading it again.
    virtual void YearRead(std::int32_t /*year*/) {}
};

}  // namespace cie
