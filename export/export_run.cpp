// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_run.h"

#include "io/replaced_file_stream.h"

namespace cie {

void RunExport(ViewerState& state, View& view, ExportKind kind, const ExportBody& body) {
    const std::optional<ExportRequest> request = PlanExport(state, view, kind);
    // Without a request there is nothing to write, so no file is opened.
    if (!request) return;
    ReplacedFileStream file;
    file.Open(request->Path);
    file.Stream() << ExportFirstLine(kind, request->Cell);
    body(file.Stream(), *request);
    // An exception from `body` skips this step, so a partly written export is not committed.
    file.Commit();
}

}  // namespace cie
