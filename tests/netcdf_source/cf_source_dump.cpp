// SPDX-License-Identifier: GPL-3.0-or-later
// What a CF grid source reads, as text, for the peer script that checks it
// against xarray:
//     cf_source_dump [--var NAME] FILE...
// prints the description (variable, factor, calendar, latitudes,
// longitudes), then one line a day: its date and the doses in kJ/m2,
// longitude by longitude, latitudes fastest, each cell's own read (ReadCell)
// checked against the whole grid's.
#include <cstdio>
#include <string>
#include <vector>

#include "io/netcdf/cf_grid_source.h"

namespace {

void PrintAxis(const char* name, const std::vector<double>& values) {
    std::printf("%s", name);
    for (double v : values) std::printf(" %.10g", v);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string variable;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--var" && i + 1 < argc) {
            variable = argv[++i];
        } else {
            files.push_back(arg);
        }
    }
    try {
        const cie::CfGridSource source = cie::CfGridSource::Open(files, variable);
        const cie::CfSourceDescription& d = source.Description();
        std::printf("variable %s\nunits %s\nfactor %.10g\ncalendar %s\n", d.Variable.c_str(), d.Units.c_str(),
                    d.ToKilojoules, d.CalendarName.c_str());
        PrintAxis("lat", d.Grid.Latitudes);
        PrintAxis("lon", d.Grid.Longitudes);
        const std::size_t cells = d.Grid.Cells(), nLat = d.Grid.Latitudes.size();
        std::vector<float> all(d.Days.size() * cells);
        source.ReadDays(0, d.Days.size(), all);
        std::vector<float> cell(d.Days.size());
        for (std::size_t j = 0; j < d.Grid.Longitudes.size(); ++j)
            for (std::size_t i = 0; i < nLat; ++i) {
                source.ReadCell(i, j, 0, d.Days.size(), cell);
                for (std::size_t t = 0; t < d.Days.size(); ++t)
                    if (cell[t] != all[t * cells + j * nLat + i]) {
                        std::fprintf(stderr, "cf_source_dump: cell %zu, %zu of day %zu differs\n", i, j, t);
                        return 1;
                    }
            }
        for (std::size_t t = 0; t < d.Days.size(); ++t) {
            std::printf("%s", cie::FormatCfDate(d.Days[t]).c_str());
            for (std::size_t k = 0; k < cells; ++k) std::printf(" %.9g", static_cast<double>(all[t * cells + k]));
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cf_source_dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
