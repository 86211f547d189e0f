// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a year file in bounded memory: one buffer, reused for every
// file, read in blocks and scanned once per block (engine/block_scan.h).
// Lines end at LF (CR LF's CR is dropped), a Ctrl-Z ends the file, the last
// line needs no line end. A line longer than kMaxLineBytes, far beyond any
// line of 61 doses, ends the read with an error naming the file; its CRs,
// which the line rules drop, do not count.
#include <algorithm>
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
// Room for the longest line (and its CR), a read, and the up to 63 bytes
// before a line's start that move with it to keep its place in a chunk.
inline constexpr std::size_t kLineBufferBytes = kMaxLineBytes + kReadBytes + 128;

// "Line longer than 1048576 bytes in PATH".
PlatformError LineTooLong(const std::string& path);

// Bytes already in memory as a source for ForEachLine (benchmarks, the fuzz
// target): at most `Step` bytes a read, as a file gives at most a block.
struct TextSource {
    std::string_view Rest;
    std::size_t Step = kReadBytes;
    std::size_t Read(char* into, std::size_t size) {
        const std::size_t n = std::min({size, Step, Rest.size()});
        std::memcpy(into, Rest.data(), n);
        Rest.remove_prefix(n);
        return n;
    }
};

struct alignas(64) BufferChunk {
    char Bytes[64];
};

// The read buffer and its scan marks, allocated once by the reader's owner.
struct LineBuffer {
    std::unique_ptr<BufferChunk[]> Chunks = std::make_unique_for_overwrite<BufferChunk[]>(kLineBufferBytes / 64);
    std::unique_ptr<std::uint64_t[]> LineEnds = std::make_unique_for_overwrite<std::uint64_t[]>(kLineBufferBytes / 64);
    std::unique_ptr<std::uint8_t[]> Suspect = std::make_unique_for_overwrite<std::uint8_t[]>(kLineBufferBytes / 64);
};

// Whether any 64-byte chunk a text of the buffer touches may hide a number
// beyond a float (ScanBlock's suspect marks).
struct SuspectChunks {
    const char* Base;
    const std::uint8_t* Marks;
    bool Touch(std::string_view text) const {
        const auto from = static_cast<std::size_t>(text.data() - Base);
        return AnyMarked(Marks, from / kScanChunk, (from + text.size() + kScanChunk - 1) / kScanChunk);
    }
};

inline std::size_t CrCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
}

// Hands every line of `source` (a ReadOnlyFile, or anything else whose
// Read(into, size) gives bytes, 0 at the end) to onLine(line, suspect), in
// order. Throws LineTooLong(path) for a line beyond the bound, after the
// lines before it.
template <typename Source, typename OnLine>
void ForEachLine(Source& file, LineBuffer& buffer, const std::string& path, CpuPath cpu, OnLine&& onLine) {
    char* const data = buffer.Chunks[0].Bytes;
    const SuspectChunks suspect{data, buffer.Suspect.get()};
    // A CR is dropped only before an LF: the last line keeps a lone one.
    const auto handOn = [&](std::size_t start, std::size_t stop, bool atLineEnd) {
        std::string_view line(data + start, stop - start);
        if (atLineEnd && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineBytes && line.size() - CrCount(line) > kMaxLineBytes) throw LineTooLong(path);
        onLine(line, suspect);
    };
    std::uint64_t* const lineEnds = buffer.LineEnds.get();
    std::uint8_t* const marks = buffer.Suspect.get();
    std::size_t begin = 0;  // of the unfinished line
    std::size_t end = 0;    // of the bytes read
    for (;;) {
        if (begin >= kScanChunk) {
            // The unfinished line moves to the front, whole chunks at a time
            // so that its scan marks move with it: every read then lands in
            // the same bytes, which stay in cache from one block to the next.
            const std::size_t shift = begin / kScanChunk * kScanChunk;
            std::memmove(data, data + shift, end - shift);
            std::memmove(lineEnds, lineEnds + shift / 64, (end - shift + 63) / 64 * sizeof(std::uint64_t));
            std::memmove(marks, marks + shift / kScanChunk, (end - shift + kScanChunk - 1) / kScanChunk);
            begin -= shift;
            end -= shift;
        }
        const std::size_t n = file.Read(data + end, std::min(kReadBytes, kLineBufferBytes - end));
        bool atEnd = n == 0;
        // The chunk holding the old end is scanned again, with its new bytes.
        const std::size_t from = end / kScanChunk * kScanChunk;
        std::size_t available = end + n;
        const std::size_t ctrlZ =
            from + ScanBlock(cpu, data + from, available - from, lineEnds + from / 64, marks + from / kScanChunk);
        if (ctrlZ < available) {
            available = ctrlZ;
            atEnd = true;
        }
        // No line end lies between the unfinished line's start and the old end.
        for (std::size_t stop, search = end; (stop = NextMarked(lineEnds, search, available)) < available;
             search = begin) {
            handOn(begin, stop, true);
            begin = stop + 1;
        }
        end = available;
        if (atEnd) {
            if (end > begin) handOn(begin, end, false);
            return;
        }
        // The unfinished line may end in the CR of a CR LF still to come.
        if (end - begin > kMaxLineBytes + (data[end - 1] == '\r' ? 1 : 0)) {
            // Its other CRs go (the line rules drop them), and what is left
            // is scanned again where it now lies.
            char* const last = data + end - 1;
            char* const kept = std::remove(data + begin, last, '\r');
            *kept = *last;
            end = static_cast<std::size_t>(kept + 1 - data);
            const std::size_t again = begin / kScanChunk * kScanChunk;
            ScanBlock(cpu, data + again, end - again, lineEnds + again / 64, marks + again / kScanChunk);
            if (end - begin > kMaxLineBytes + (data[end - 1] == '\r' ? 1 : 0)) throw LineTooLong(path);
        }
    }
}

}  // namespace cie
