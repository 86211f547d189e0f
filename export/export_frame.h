#pragma once
// The opening all three exports share: proposed name, save dialog,
// separator, dates, file and first line.
#include <string>

#include "io/replaced_file_stream.h"
#include "export/exports.h"
#include "viewer/command_support.h"

namespace cie {

// "Monthly statistic", "Daily sums" or "Monthly sums".
std::string ExportTitle(ExportKind kind);

// The first line, CR LF included, e.g.
// "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n".
std::string ExportFirstLine(ExportKind kind, Location cell);

// In this order: ExportFileName := the proposed name; the dialog; on cancel,
// false with nothing else changed. Else ExportFileName := the chosen path,
// Separator from the radio buttons, for the two sums StartDate and EndDate
// (an impossible date throws InvalidDateEncode() before any file is touched),
// then `file` created (throws UnableToWrite(path, reason) when it cannot be) and the
// first line written. True: the body is to run and then commit `file`.
bool BeginExport(View& view, ExportKind kind, ReplacedFileStream& file);

// A whole export command: BeginExport, then `body` writes the rest of the
// file, which is committed once all of it was written.
template <typename Body>
void RunExport(View& view, ExportKind kind, Body&& body) {
    ReplacedFileStream file;
    if (!BeginExport(view, kind, file)) return;
    body(file.Stream());
    file.Commit();
}

}  // namespace cie
