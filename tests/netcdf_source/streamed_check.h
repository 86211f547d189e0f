// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the checks of the streamed analyses share: their command line,
// FILE.nc FIRST LAST, and that file read both ways, as the year files' grid
// through a reader (Grids) and as a CF grid read in slabs (Source).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/dose_source.h"
#include "engine/netcdf_years.h"
#include "engine/year_reader.h"
#include "engine/year_source.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

struct StreamedCheckArguments {
    std::string File;
    std::int32_t First = 0, Last = 0;
};

// Empty after saying how to call `name` when the arguments are not three.
inline std::optional<StreamedCheckArguments> StreamedCheckArgumentsOf(int argc, char** argv, const char* name) {
    if (argc != 4) {
        std::cerr << "usage: " << name << " FILE.nc FIRST LAST\n";
        return std::nullopt;
    }
    return StreamedCheckArguments{argv[1], static_cast<std::int32_t>(std::atoi(argv[2])),
                                  static_cast<std::int32_t>(std::atoi(argv[3]))};
}

// Its members in the order they are made: the reader reads the years.
struct StreamedCheckFile {
    explicit StreamedCheckFile(const std::string& file)
        : Years(NetcdfYears::Open({file})),
          Source(CfGridSource::Open({file})),
          Reader(DoseSource(std::string(), Years)),
          Grids(ReaderYears(Reader)) {}

    std::shared_ptr<const NetcdfYears> Years;
    const CfGridSource Source;
    YearReader Reader;
    const YearGridSource Grids;
};

}  // namespace cie
