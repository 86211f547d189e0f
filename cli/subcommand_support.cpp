// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/subcommand_support.h"

#include <ctime>
#include <filesystem>

#include "cli/provenance.h"

#include "engine/year_file.h"

namespace cie::cli {

namespace {

bool HasYearFile(const std::string& dataDir, int year) {
    std::error_code ec;
    return std::filesystem::is_regular_file(YearFilePath(dataDir, year), ec);
}

}  // namespace

FileDescription Describe(const SubcommandContext& context) {
    return {HistoryLine(std::time(nullptr), context.CommandLine), context.Grid.Title, context.Grid.Institution};
}

std::optional<YearSpan> SpanToWrite(const SubcommandContext& context, std::ostream& err) {
    const YearSpan all{kFirstDataYear, kLastDataYear};
    const YearSpan asked = context.Grid.Years.value_or(all);
    std::optional<YearSpan> present;
    for (int year = asked.First; year <= asked.Last; ++year) {
        if (!HasYearFile(context.DataDir, year)) continue;
        if (!present) present = YearSpan{year, year};
        present->Last = year;
    }
    if (!present) {
        err << "cie: no year file in " << context.DataDir << " for " << SpanText(asked) << ".\n";
        return std::nullopt;
    }
    return context.Grid.Years ? asked : *present;
}

}  // namespace cie::cli
