// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/output_target.h"

#include <filesystem>

#include "text/platform_error.h"

namespace cie {

OutputFormat OutputFormatOf(const std::string& name, OutputNaming naming, std::string_view command) {
    const std::string extension = std::filesystem::path(name).extension().string();
    switch (naming) {
        case OutputNaming::Csv: return OutputFormat::Csv;
        case OutputNaming::Netcdf: return OutputFormat::Netcdf;
        case OutputNaming::NetcdfOrCsv: return extension == ".nc" ? OutputFormat::Netcdf : OutputFormat::Csv;
        case OutputNaming::SuffixOrStandard:
            if (name == kStandardOutputName || extension == ".csv") return OutputFormat::Csv;
            if (extension == ".nc") return OutputFormat::Netcdf;
            break;
    }
    throw PlatformError(std::string(command) + " writes OUT.nc, OUT.csv or - (CSV on standard output), and " + name +
                        " is none of them");
}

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
        standard_->flush();
        if (!*standard_) throw PlatformError("Unable to write to standard output");
    } else {
        csv_.Commit();
    }
}

}  // namespace cie
