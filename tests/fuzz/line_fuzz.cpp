// libFuzzer target over the year-file reader and the line parser. Besides
// the sanitizers' own checks it asserts that the fast walk and the cut rules
// agree on every line, and that the one-latitude read agrees with the full one.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/line_parser.h"
#include "engine/year_file.h"
#include "engine/year_grid.h"
#include "engine/year_reader.h"
#include "text/platform_error.h"

namespace {

using namespace cie;

struct Result {
    ParseCursor cursor;
    std::optional<std::string> error;
    float row[kLons] = {};
};

// One grid for the whole run: clearing it is cheaper than allocating one.
YearGridArray& ScratchGrid() {
    static YearReader reader;
    return reader.Grid();
}

template <typename Parse>
Result Run(std::string_view line, Parse&& parse) {
    YearGridArray& grid = ScratchGrid();
    ClearYearGrid(grid);
    Result r;
    try {
        parse(line, r.cursor, grid);
    } catch (const PlatformError& e) {
        r.error = e.what();
    }
    const ParseCursor& c = r.cursor;
    if (IsGridMonth(c.CurMonth) && IsGridDay(c.CurDay) && IsGridLatitude(c.CurLat))
        for (int k = 0; k < kLons; ++k) r.row[k] = GridDose(grid, c.CurMonth, c.CurDay, kFirstLon + k, c.CurLat);
    return r;
}

bool Same(const Result& a, const Result& b) {
    return a.cursor.CurYear == b.cursor.CurYear && a.cursor.CurMonth == b.cursor.CurMonth &&
           a.cursor.CurDay == b.cursor.CurDay && a.cursor.CurLat == b.cursor.CurLat && a.error == b.error &&
           std::memcmp(a.row, b.row, sizeof a.row) == 0;
}

void CheckLine(std::string_view raw) {
    std::string line(raw);
    std::erase(line, '\r');
    std::erase(line, '\n');
    const Result byCuts = Run(line, [](std::string_view l, ParseCursor& c, YearGridArray& g) { ParseDataLineByCuts(l, c, g); });
    const Result parsed = Run(line, [](std::string_view l, ParseCursor& c, YearGridArray& g) { ParseDataLine(l, c, g); });
    if (!Same(byCuts, parsed)) {
        std::fprintf(stderr, "fast walk and cut rules disagree on: %s\n", line.c_str());
        std::abort();
    }
    std::string scratch;
    const int lat = byCuts.cursor.CurLat;
    const Result partial = Run(raw, [&](std::string_view l, ParseCursor& c, YearGridArray& g) { ParseRawLineForLatitude(l, c, g, scratch, lat); });
    const Result full = Run(raw, [&](std::string_view l, ParseCursor& c, YearGridArray& g) { ParseRawLine(l, c, g, scratch); });
    if (!Same(partial, full)) {
        std::fprintf(stderr, "one-latitude parse disagrees on: %s\n", line.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] % 2 == 0) {
        CheckLine(input.substr(1));
        return 0;
    }
    // The whole reader, over the input as a year file.
    static const std::string dir = [] {
        char pattern[] = "/tmp/cie_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    static YearReader reader;
    reader.DataDir = dir;
    const std::string path = YearFilePath(dir, 1958);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        ReadYearFile(reader, 1958, [](int) {});
    } catch (const PlatformError&) {
    }
    try {
        ReadYearFileAtLatitude(reader, 1958, 45, [](int) {});
    } catch (const PlatformError&) {
    }
    return 0;
}
