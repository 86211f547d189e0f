// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three export commands. Each plans its request (proposed name, save
// dialog, separator, cell, dates, span), opens the file, writes the first
// line, hands the rest to its writer in export/, and replaces the file only
// once the whole export was written.
#include <optional>
#include <string>

#include "export/export_request.h"
#include "viewer/view.h"
#include "viewer/viewer_state.h"

namespace cie {

// The proposed bare file name, e.g. "Daily_sums_1_1_1958-31_12_2002_0E50N.csv";
// a one-year Monthly statistic table names its start date twice.
std::string ProposeExportFileName(const ViewerState& state, const View& view, ExportKind kind);

// In this order: state.ExportFileName := the proposed name; the dialog; on
// cancel, nothing with nothing else changed. Else state.ExportFileName := the
// chosen path, state.Separator from the view, for the two sums the start and
// end dates (an impossible date throws InvalidDateEncode() before any file is
// touched), and the request.
std::optional<ExportRequest> PlanExport(ViewerState& state, View& view, ExportKind kind);

// A file that cannot be written throws "Unable to write to PATH: REASON"
// (before any year is read when it cannot be created).
void ExportMonthlyStatistic(ViewerState& state, View& view);
void ExportDailySums(ViewerState& state, View& view);
void ExportMonthlySums(ViewerState& state, View& view);

}  // namespace cie
