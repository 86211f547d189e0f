#include "engine/year_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/line_parser.h"

namespace cie {

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr char kCtrlZ = 26;

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    // Bytes read, 0 at the end; a read error also ends the file.
    std::size_t Read(char* into, std::size_t size) {
        for (;;) {
            const ssize_t n = ::read(fd_, into, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) return 0;
        }
    }

private:
    int fd_;
};

// Hands every line of the file, CR LF's CR stripped, to `onLine`. The buffer
// only grows for a line longer than a block.
template <typename OnLine>
void ForEachLine(ReadOnlyFile& file, OnLine&& onLine) {
    std::vector<char> buffer(kReadBlock);
    std::size_t filled = 0;
    bool atEnd = false;
    while (!atEnd) {
        if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
        const std::size_t n = file.Read(buffer.data() + filled, buffer.size() - filled);
        if (n == 0) atEnd = true;
        std::size_t available = filled + n;
        if (const void* z = std::memchr(buffer.data() + filled, kCtrlZ, n)) {
            available = static_cast<std::size_t>(static_cast<const char*>(z) - buffer.data());
            atEnd = true;
        }
        std::size_t start = 0;
        while (const void* nl = std::memchr(buffer.data() + start, '\n', available - start)) {
            const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer.data());
            std::string_view line(buffer.data() + start, stop - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            onLine(line);
            start = stop + 1;
        }
        if (atEnd) {
            if (available > start) onLine(std::string_view(buffer.data() + start, available - start));
            return;
        }
        std::memmove(buffer.data(), buffer.data() + start, available - start);
        filled = available - start;
    }
}

// Zeroes one latitude of the grid: enough when every other one is 0 already.
void ClearLatitude(YearGridArray& grid, std::int32_t lat) {
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= kDays; ++d)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) GridDose(grid, m, d, lon, lat) = 0.0f;
}

// Runs `parseLine` on every line; it returns whether the line stored doses
// only at the latitude the caller reads (if any).
template <typename ParseLine>
bool ReadYear(YearReader& reader, std::int32_t year, const Progress& progress, ParseLine&& parseLine) {
    reader.GridYear.reset();
    reader.GridOnlyLatitude.reset();
    bool onlyThere = true;
    progress(0);
    ReadOnlyFile file(YearFilePath(reader.DataDir, year));
    if (file.IsOpen()) {
        std::string scratch;
        ParseCursor& cursor = reader.Cursor;
        YearGridArray& grid = reader.Grid();
        ForEachLine(file, [&](std::string_view line) {
            onlyThere = parseLine(line, cursor, grid, scratch) && onlyThere;
            progress(9 * cursor.CurMonth);
        });
    }
    return onlyThere;
}

}  // namespace

std::string YearFilePath(const std::string& dataDir, std::int32_t year) {
    // No data folder (the start folder was removed): no year file, rather than one at the root.
    if (dataDir.empty()) return {};
    return dataDir + "/" + std::to_string(year) + ".txt";
}

void ReadYearFile(YearReader& reader, std::int32_t year, const Progress& progress) {
    ClearYearGrid(reader.Grid());
    ReadYear(reader, year, progress,
             [](std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch) {
                 ParseRawLine(line, cursor, grid, scratch);
                 return false;
             });
    reader.GridYear = year;
}

void ReadYearFileAtLatitude(YearReader& reader, std::int32_t year, std::int32_t lat, const Progress& progress) {
    if (reader.GridOnlyLatitude == lat && IsGridLatitude(lat)) ClearLatitude(reader.Grid(), lat);
    else ClearYearGrid(reader.Grid());
    const bool onlyThere = ReadYear(
        reader, year, progress, [lat](std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch) {
            return ParseRawLineForLatitude(line, cursor, grid, scratch, lat);
        });
    if (onlyThere) reader.GridOnlyLatitude = lat;
}

}  // namespace cie
