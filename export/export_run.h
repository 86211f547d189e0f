// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame of an export command, shared by the three: plan the request,
// create the file (throws when it cannot be), write the first line, let the
// body write the rest, commit.
#include <functional>
#include <ostream>

#include "export/exports.h"

namespace cie {

using ExportBody = std::function<void(std::ostream& out, const ExportRequest& request)>;

void RunExport(ViewerState& state, View& view, ExportKind kind, const ExportBody& body);

}  // namespace cie
