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

// The formats a command writes its output in.
struct OutputForms {
    bool Csv = false;
    bool Netcdf = false;
};

// The name that prints a command's CSV, as the step of that name does;
// written as kStandardOutputName.
inline constexpr const char* kShowName = "show";

// The one rule for an output name: kShowName and kStandardOutputName are CSV
// on standard output, a file name ending in ".csv" (any case) is CSV, one
// ending in ".nc" (any case) NetCDF. Throws PlatformError "COMMAND writes
// FORMS; NAME is none of these" naming what the command takes, for any other
// name and for a format the command does not write.
OutputFormat OutputFormatOf(const std::string& name, OutputForms forms, std::string_view command);

// What a command writing `forms` takes as its output, for usage lines:
// "OUT.csv|OUT.nc|-|show", "OUT.nc".
std::string OutputFormsUsage(OutputForms forms);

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
