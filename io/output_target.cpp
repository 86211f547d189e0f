// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/output_target.h"

#include <filesystem>

#include "text/platform_error.h"

namespace cie {

namespace {

// Turns an output name into a format, and then into an open destination. OutputFormatOf picks CSV
// or NetCDF or throws; the OutputTarget constructor opens one sink, and Commit finishes that same
// one. Lowered changes ASCII letters only, whatever the locale.
std::string Lowered(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

}  // namespace

OutputFormat OutputFormatOf(const std::string& name, OutputForms forms, std::string_view command) {
    // The file's own name decides: "dir.nc/a" is no NetCDF file, ".nc" alone a hidden file without a suffix.
    const std::string extension = Lowered(std::filesystem::path(name).extension().string());
    const bool standard = name == kStandardOutputName || name == kShowName;
    // A NetCDF-only command given "-" or "show" passes both tests and reaches the throw.
    if (forms.Csv && (standard || extension == ".csv")) return OutputFormat::Csv;
    if (forms.Netcdf && !standard && extension == ".nc") return OutputFormat::Netcdf;
    std::string takes;
    if (forms.Csv && forms.Netcdf)
        takes = "OUT.csv, OUT.nc, or CSV to standard output with - or show";
    else if (forms.Csv)
        takes = "OUT.csv, or CSV to standard output with - or show";
    else
        takes = "OUT.nc only (a NetCDF file cannot go to standard output)";
    throw PlatformError(std::string(command) + " writes " + takes + "; '" + name + "' is none of these");
}

std::string OutputFormsUsage(OutputForms forms) {
    std::string usage;
    if (forms.Csv) usage += "OUT.csv|";
    if (forms.Netcdf) usage += "OUT.nc|";
    if (forms.Csv) usage += "-|show|";
    // Drops the last "|": CSV alone builds "OUT.csv|-|show|". At least one form must be set, as
    // pop_back needs a non-empty string.
    usage.pop_back();
    return usage;
}

// Only kStandardOutputName selects the given stream; kShowName is not translated here and would
// reach csv_.Open unchanged.
OutputTarget::OutputTarget(const std::string& name, OutputFormat format, std::ostream* standardOutput)
    : name_(name), format_(format) {
    if (format == OutputFormat::Netcdf) {
        netcdf_.Open(name, ReplaceMode::ByName);
    } else if (name == kStandardOutputName && standardOutput) {
        standard_ = standardOutput;
    } else {
        csv_.Open(name);
    }
}

void OutputTarget::Commit() {
    if (format_ == OutputFormat::Netcdf) {
        netcdf_.Commit();
    } else if (standard_) {
        // Flushed before the test, so that a failure to write buffered text shows too; an earlier
        // failed write is still in the stream's state.
        standard_->flush();
        if (!*standard_) throw PlatformError("Unable to write to standard output");
    } else {
        csv_.Commit();
    }
}

}  // namespace cie
