#include "export/export_run.h"

#include "export/export_file.h"

namespace cie {

void RunExport(ViewerState& state, View& view, ExportKind kind, const ExportBody& body) {
    const std::optional<ExportRequest> request = PlanExport(state, view, kind);
    if (!request) return;
    ExportFile file;
    file.Create(request->Path);
    file.Stream() << ExportFirstLine(kind, request->Cell);
    body(file.Stream(), *request);
    file.Commit();
}

}  // namespace cie
