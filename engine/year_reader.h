// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's state between reads: the one grid block, the parse cursor,
// what the grid holds now and the folder the year files are read from, and
// the one read buffer.
// Its owner (the window's or a command line run's ViewerState, a test)
// passes it to every read and to whatever reads the grid.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/cpu_path.h"
#include "engine/dose_source.h"
#include "engine/line_reader.h"
#include "engine/parse_cursor.h"
#include "engine/year_grid.h"

namespace cie {

class YearReader {
public:
    // The grid block is allocated here, once, all 0.
    YearReader() : YearReader(std::string()) {}
    explicit YearReader(std::string dataDir);
    explicit YearReader(const DoseSource& source);

    const YearGridArray& Grid() const { return block_->Doses; }
    YearGridArray& Grid() { return block_->Doses; }

    std::string DataDir;  // folder of the year files NNNN.txt
    // Set: the years are read from this NetCDF data set instead of DataDir.
    std::shared_ptr<const NetcdfYears> Netcdf;
    // Set: a data set on a grid of its own, which the steps read a cell at a
    // time and every read of the grid block refuses.
    std::shared_ptr<const OtherGridYears> OtherGrid;
    DoseSource Source() const { return {DataDir, Netcdf, OtherGrid}; }
    ParseCursor Cursor;  // fields of the line parsed last
    // Year whose file fills the whole grid now; empty when the grid holds a
    // partial read or a read that ended by an error.
    std::optional<std::int32_t> GridYear;
    // Latitude outside which the grid is all 0 after a one-latitude read, so
    // the next such read at that latitude need only clear its stripe.
    std::optional<std::int32_t> GridOnlyLatitude;
    // The CPU path of the reads; empty: DefaultCpuPath(), taken at each read,
    // so that an unknown CIE_CPU_PATH is an error of the read. Tests and
    // benchmarks set each path in turn.
    std::optional<CpuPath> Path;
    // Path, or DefaultCpuPath() when it is empty (which may throw).
    CpuPath CpuPathOfReads() const { return Path ? *Path : DefaultCpuPath(); }

    LineBuffer& Buffer() { return buffer_; }

private:
    struct Block {
        YearGridArray Doses{};
    };
    std::unique_ptr<Block> block_;
    LineBuffer buffer_;
};

}  // namespace cie
