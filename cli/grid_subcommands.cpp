#include "cli/grid_subcommands.h"

#include <exception>
#include <optional>

#include "cli/grid_stats_command.h"
#include "export/netcdf/netcdf_export.h"
#include "engine/year_grid.h"
#include "text/text_helpers.h"

namespace cie::cli {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

struct GridArguments {
    std::string out;
    int firstYear = kFirstDataYear;
    int lastYear = kLastDataYear;
};

// "1958-2002" or a single year.
bool ParseYears(std::string_view text, GridArguments& into) {
    const std::size_t dash = text.find('-', 1);
    const std::string_view first = text.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : text.substr(dash + 1);
    const std::int32_t y1 = TextToInt(first), y2 = TextToInt(last);
    if (y1 <= 0 || y2 <= 0) return false;
    into.firstYear = y1;
    into.lastYear = y2;
    return true;
}

std::optional<GridArguments> ParseGridArguments(std::string_view name, const std::vector<std::string>& args, std::ostream& err) {
    GridArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--years" || a.starts_with("--years=")) {
            const std::string value = a == "--years" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(8);
            if (!ParseYears(value, parsed)) {
                err << "cie " << name << ": --years takes Y1-Y2, such as 1958-2002, not '" << value << "'\n";
                return std::nullopt;
            }
        } else if (a.starts_with("--") || !parsed.out.empty()) {
            err << "cie " << name << ": unexpected argument '" << a << "'\nTry 'cie --help' for more information.\n";
            return std::nullopt;
        } else {
            parsed.out = a;
        }
    }
    if (parsed.out.empty()) {
        err << "cie " << name << ": name the output file\nTry 'cie --help' for more information.\n";
        return std::nullopt;
    }
    return parsed;
}

template <typename Body>
int Guarded(Body&& body, std::ostream& err) {
    try {
        body();
        return kDone;
    } catch (const std::exception& e) {
        err << e.what() << ".\n";
        return kFailed;
    }
}

}  // namespace

int RunToNetcdf(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    const std::optional<GridArguments> parsed = ParseGridArguments("to-netcdf", args, err);
    if (!parsed) return kUsage;
    return Guarded([&] { ToNetcdf(context.dataDir, parsed->out, parsed->firstYear, parsed->lastYear, err); }, err);
}

int RunGridStats(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    const std::optional<GridArguments> parsed = ParseGridArguments("grid-stats", args, err);
    if (!parsed) return kUsage;
    return Guarded(
        [&] { GridStatsToFile(context.dataDir, parsed->out, parsed->firstYear, parsed->lastYear, context.separator, err); }, err);
}

}  // namespace cie::cli
