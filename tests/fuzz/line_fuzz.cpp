// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the year-file reader and the line parser. Besides
// the sanitizers' own checks it asserts, on every CPU path the machine runs,
// that the fast walk agrees with the cut rules on every line and that the
// one-latitude parse agrees with the full one.
//
// Input: byte 0 even, the rest is one line; odd, the rest is a year file,
// split in memory by the reader's own line loop, byte 1 choosing the
// latitude of the one-latitude parse and byte 2 the size of each read (so
// short inputs still carry lines over from block to block). Every 64th file
// input is also read from a real file, through both reads.
//
// Speed: the grids are never cleared whole; only the rows the lines wrote
// are zeroed again, and every 65,536 inputs the grids are checked to be all
// zero.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cpu_path.h"
#include "engine/line_parser.h"
#include "engine/line_reader.h"
#include "engine/year_file.h"
#include "engine/year_grid.h"
#include "engine/year_reader.h"
#include "text/platform_error.h"

namespace {

using namespace cie;

[[noreturn]] void Disagree(const char* what, std::string_view line) {
    std::fprintf(stderr, "%s on: %.*s\n", what, static_cast<int>(line.size()), line.data());
    std::abort();
}

struct Place {
    int month, day, lat;
};

std::optional<Place> PlaceOf(const ParseCursor& c) {
    if (!IsGridMonth(c.CurMonth) || !IsGridDay(c.CurDay) || !IsGridLatitude(c.CurLat)) return std::nullopt;
    return Place{c.CurMonth, c.CurDay, c.CurLat};
}

bool SameCursor(const ParseCursor& a, const ParseCursor& b) {
    return a.CurYear == b.CurYear && a.CurMonth == b.CurMonth && a.CurDay == b.CurDay && a.CurLat == b.CurLat;
}

bool SameRow(const YearGridArray& a, const YearGridArray& b, const Place& p) {
    for (int lon = kFirstLon; lon <= kLastLon; ++lon)
        if (std::bit_cast<std::uint32_t>(GridDose(a, p.month, p.day, {p.lat, lon})) !=
            std::bit_cast<std::uint32_t>(GridDose(b, p.month, p.day, {p.lat, lon})))
            return false;
    return true;
}

void ZeroRow(YearGridArray& grid, const Place& p) {
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) GridDose(grid, p.month, p.day, {p.lat, lon}) = 0.0f;
}

bool AllZero(const YearGridArray& grid) {
    const float* cells = &grid[0][0][0][0];
    return std::all_of(cells, cells + sizeof(YearGridArray) / sizeof(float),
                       [](float v) { return std::bit_cast<std::uint32_t>(v) == 0; });
}

// The grids of the whole run, one per way of parsing.
struct Grids {
    YearReader reference;  // cut rules
    YearReader full;       // ParseLine, each CPU path in turn
    YearReader latitude;   // the one-latitude parse
    std::vector<Place> written;

    void ZeroWritten() {
        for (const Place& p : written) {
            ZeroRow(reference.Grid(), p);
            ZeroRow(full.Grid(), p);
            ZeroRow(latitude.Grid(), p);
        }
        written.clear();
    }
};

Grids& TheGrids() {
    static Grids grids;
    return grids;
}

const std::vector<CpuPath>& Paths() {
    static const std::vector<CpuPath> paths = [] {
        std::vector<CpuPath> runnable;
        for (CpuPath p : kCpuPaths)
            if (CanRun(p)) runnable.push_back(p);
        return runnable;
    }();
    return paths;
}

template <typename Parse>
std::optional<std::string> Catch(Parse&& parse) {
    try {
        parse();
    } catch (const PlatformError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// One line through the cut rules, the full parse and the one-latitude parse
// on `path`, from the same cursor (the fast walk is the full parse's first
// step). Returns the reference cursor and error; aborts on any disagreement.
struct LineOutcome {
    ParseCursor cursor;
    std::optional<std::string> error;
};

LineOutcome CheckLine(Grids& g, std::string_view raw, const ParseCursor& before, std::int32_t lat, bool mayOverflow,
                      CpuPath path, HeaderMemo& memo) {
    std::string clean(raw);
    std::erase(clean, '\r');
    LineOutcome ref{before, std::nullopt};
    ref.error = Catch([&] {
        std::string_view rest = clean;
        ParseLineByCuts(rest, ref.cursor, g.reference.Grid());
    });
    const std::optional<Place> place = PlaceOf(ref.cursor);
    if (place) g.written.push_back(*place);
    std::string scratch;
    ParseCursor full = before;
    const auto fullError = Catch([&] { ParseLine(raw, full, g.full.Grid(), scratch, path); });
    if (!SameCursor(full, ref.cursor) || fullError != ref.error ||
        (place && !SameRow(g.full.Grid(), g.reference.Grid(), *place)))
        Disagree(CpuPathName(path), raw);
    ParseCursor partial = before;
    const auto partialError =
        Catch([&] { ParseLineAtLatitude(raw, partial, g.latitude.Grid(), scratch, lat, path, mayOverflow, memo); });
    // Lines of other latitudes may store there too (the full rules for their
    // error): those rows are zeroed like the others.
    if (!SameCursor(partial, ref.cursor) || partialError != ref.error ||
        (place && place->lat == lat && !SameRow(g.latitude.Grid(), g.reference.Grid(), *place)))
        Disagree("one-latitude parse disagrees", raw);
    return ref;
}

// The real reader over a real file: grid, cursor and error as the in-memory
// split gave them.
void CheckRealRead(Grids& g, std::string_view text, std::int32_t lat, const LineOutcome& expected, CpuPath path) {
    char pattern[] = "/tmp/cie_fuzz_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return;
    const std::string file = YearFilePath(dir, 1958);
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    YearReader reader(dir);
    reader.Path = path;
    const auto error = Catch([&] { ReadYearFile(reader, 1958, [](int) {}); });
    const bool same = error == expected.error && SameCursor(reader.Cursor, expected.cursor) &&
                      std::all_of(g.written.begin(), g.written.end(),
                                  [&](const Place& p) { return SameRow(reader.Grid(), g.reference.Grid(), p); });
    reader.Cursor = {};
    const auto latError = Catch([&] { ReadYearFileAtLatitude(reader, 1958, lat, [](int) {}); });
    const bool latSame = latError == expected.error && SameCursor(reader.Cursor, expected.cursor);
    std::remove(file.c_str());
    ::rmdir(dir);
    if (!same) Disagree("the file read disagrees with the in-memory split", text);
    if (!latSame) Disagree("the one-latitude file read disagrees", text);
}

void CheckFile(Grids& g, std::string_view input, std::uint64_t count) {
    const std::int32_t lat = kFirstLat + (input.empty() ? 0 : static_cast<unsigned char>(input[0]) % kLats);
    const std::size_t step = input.size() < 2 ? 1 : 1 + static_cast<unsigned char>(input[1]) * 37u;
    const std::string_view text = input.substr(std::min<std::size_t>(2, input.size()));
    TextSource source{text, step};
    static LineBuffer buffer;
    LineOutcome state{};
    std::size_t lines = count;
    HeaderMemo memo;
    try {
        ForEachLine(source, buffer, "fuzz input", Paths()[count % Paths().size()],
                    [&](std::string_view line, const SuspectChunks& suspect) {
                        // Each line on the next CPU path in turn.
                        const LineOutcome r = CheckLine(g, line, state.cursor, lat, suspect.Touch(line),
                                                        Paths()[lines++ % Paths().size()], memo);
                        state = r;
                        if (r.error) throw PlatformError(*r.error);  // an error ends the file
                    });
    } catch (const PlatformError&) {}
    if (count % 64 == 0) CheckRealRead(g, text, lat, state, Paths()[count / 64 % Paths().size()]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint64_t count = 0;
    Grids& g = TheGrids();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] % 2 == 0) {
        const std::string_view line = input.substr(1);
        // A single line may hold LFs: they are part of it here.
        std::string_view rest = line;
        const std::int32_t lat = [&] {
            ParseCursor c;
            std::string clean(line);
            std::erase(clean, '\r');
            std::string_view cut = clean;
            YearReader& scratch = g.reference;
            try {
                ParseLineByCuts(cut, c, scratch.Grid());
            } catch (const PlatformError&) {}
            if (const auto p = PlaceOf(c)) ZeroRow(scratch.Grid(), *p);
            return c.CurLat;
        }();
        for (CpuPath path : Paths()) {
            HeaderMemo memo;
            CheckLine(g, rest, ParseCursor{}, lat, true, path, memo);
            g.ZeroWritten();
        }
    } else {
        CheckFile(g, input.substr(size > 0 ? 1 : 0), count);
    }
    g.ZeroWritten();
    if (++count % 65536 == 0 &&
        (!AllZero(g.reference.Grid()) || !AllZero(g.full.Grid()) || !AllZero(g.latitude.Grid()))) {
        std::fprintf(stderr, "a line stored outside its own row\n");
        std::abort();
    }
    return 0;
}
