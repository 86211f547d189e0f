// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a command writes its result: a file, or standard output. Every
// writer of the program goes through one: the target is opened (and so
// checked) before any year is read, so that a target that cannot be written
// fails at once; the text is written; Commit puts the whole of it in place.
// Without Commit an older file stays as it was (ReplacedFile's rules).
#include <ostream>
#include <string>
#include <string_view>

#include "io/replaced_file.h"
#include "io/replaced_file_stream.h"

namespace cie {

enum class OutputFormat { Csv, Netcdf };

// What decides the format of an output name, per command.
enum class OutputNaming {
    Csv,              // any name is CSV; kStandardOutputName is standard output
    Netcdf,           // any name is a NetCDF file
    NetcdfOrCsv,      // a name ending in ".nc" is NetCDF, any other a CSV file
    SuffixOrStandard  // ".nc" NetCDF, ".csv" CSV, kStandardOutputName CSV on standard
                      // output; any other name is refused
};

// The format `name` is written in under `naming`. Throws PlatformError
// "COMMAND writes OUT.nc, OUT.csv or - (CSV on standard output), and NAME is
// none of them" for a name the naming refuses.
OutputFormat OutputFormatOf(const std::string& name, OutputNaming naming, std::string_view command);

class OutputTarget {
public:
    // Opens `name` for `format`. kStandardOutputName (CSV only) writes to
    // `standardOutput` when one is given, else to the process's standard
    // output by ReplacedFile's rules; any other name is a file replaced by
    // ReplacedFile's rules (a NetCDF file ByName: the library writes the
    // temporary file itself). Throws UnableToWrite(name, reason) when the
    // target cannot be written at all; nothing has changed then.
    OutputTarget(const std::string& name, OutputFormat format, std::ostream* standardOutput = nullptr);
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    OutputFormat Format() const { return format_; }
    // The name as given, for messages.
    const std::string& Name() const { return name_; }
    // A CSV target's text; the classic locale.
    std::ostream& Stream() { return standard_ ? *standard_ : csv_.Stream(); }
    // A NetCDF target's temporary file, which the writer creates, fills and
    // closes before Commit.
    const std::string& NetcdfPath() const { return netcdf_.TempPath(); }

    // Puts the whole output in place: a file is committed, standard output
    // flushed. Throws UnableToWrite for a write that failed (standard output:
    // "Unable to write to standard output"); an older file then stays.
    void Commit();

private:
    std::string name_;
    OutputFormat format_;
    std::ostream* standard_ = nullptr;
    ReplacedFileStream csv_;
    ReplacedFile netcdf_;
};

}  // namespace cie
