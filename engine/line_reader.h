// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a year file in bounded memory: one buffer, reused for every
// file, read in blocks and scanned once per block (engine/block_scan.h).
// Lines end at LF (CR LF's CR is dropped), a Ctrl-Z ends the file, the last
// line needs no line end. A line longer than kMaxLineBytes, far beyond any
// line of 61 doses, ends the read with an error naming the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/block_scan.h"
#include "engine/cpu_path.h"
#include "text/platform_error.h"

namespace cie {

inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
inline constexpr std::size_t kReadBytes = std::size_t{256} << 10;  // a block stays in cache between scan and parse
inline constexpr std::size_t kLineBufferBytes = kMaxLineBytes + kReadBytes;

// "Line longer than 1048576 bytes in PATH".
PlatformError LineTooLong(const std::string& path);

// A year file open for reading: only a regular file opens; a missing or
// unreadable one, a folder, a FIFO or a device does not (and a FIFO never
// blocks the open).
class YearFileHandle {
public:
    explicit YearFileHandle(const std::string& path);
    ~YearFileHandle();
    YearFileHandle(const YearFileHandle&) = delete;
    YearFileHandle& operator=(const YearFileHandle&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    // Bytes read into `into`, 0 at the end; a read error also ends the file.
    std::size_t Read(char* into, std::size_t size);

private:
    int fd_;
};

struct alignas(64) BufferChunk {
    char Bytes[64];
};

// The read buffer and its scan marks, allocated once by the reader's owner.
struct LineBuffer {
    std::unique_ptr<BufferChunk[]> Chunks = std::make_unique_for_overwrite<BufferChunk[]>(kLineBufferBytes / 64);
    std::unique_ptr<std::uint64_t[]> LineEnds = std::make_unique_for_overwrite<std::uint64_t[]>(kLineBufferBytes / 64);
    std::unique_ptr<std::uint64_t[]> Suspect = std::make_unique_for_overwrite<std::uint64_t[]>(kLineBufferBytes / 4096 + 1);
};

// Whether any 64-byte chunk a text of the buffer touches may hide a number
// beyond a float (ScanBlock's suspect marks).
struct SuspectChunks {
    const char* Base;
    const std::uint64_t* Bits;
    bool Touch(std::string_view text) const {
        const auto from = static_cast<std::size_t>(text.data() - Base);
        return AnyMarked(Bits, from / kScanChunk, (from + text.size() + kScanChunk - 1) / kScanChunk);
    }
};

// Hands every line of the file to onLine(line, suspect), in order. Throws
// LineTooLong(path) for a line beyond the bound, after the lines before it.
template <typename OnLine>
void ForEachLine(YearFileHandle& file, LineBuffer& buffer, const std::string& path, CpuPath cpu, OnLine&& onLine) {
    char* const data = buffer.Chunks[0].Bytes;
    const SuspectChunks suspect{data, buffer.Suspect.get()};
    const auto handOn = [&](std::size_t start, std::size_t stop) {
        std::string_view line(data + start, stop - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineBytes) throw LineTooLong(path);
        onLine(line, suspect);
    };
    std::size_t filled = 0;  // the start of an unfinished line, carried over
    for (;;) {
        const std::size_t n = file.Read(data + filled, std::min(kReadBytes, kLineBufferBytes - filled));
        bool atEnd = n == 0;
        std::size_t available = filled + n;
        const std::size_t ctrlZ = ScanBlock(cpu, data, available, buffer.LineEnds.get(), buffer.Suspect.get());
        if (ctrlZ < available) {
            available = ctrlZ;
            atEnd = true;
        }
        std::size_t start = 0;
        for (std::size_t stop; (stop = NextMarked(buffer.LineEnds.get(), start, available)) < available; start = stop + 1)
            handOn(start, stop);
        if (atEnd) {
            if (available > start) handOn(start, available);
            return;
        }
        // The carried line may end in the CR of a CR LF still to come.
        const std::size_t carried = available - start;
        if (carried > kMaxLineBytes + (data[available - 1] == '\r' ? 1 : 0)) throw LineTooLong(path);
        std::memmove(data, data + start, available - start);
        filled = available - start;
    }
}

}  // namespace cie
