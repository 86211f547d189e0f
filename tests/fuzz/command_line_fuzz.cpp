// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over cie's command line: the input split at NUL bytes
// is the argument vector. Every vector ends with status 0, 1 or 2, without
// a crash, a sanitizer report or an exception out of RunCie.
//
// It runs in a scratch folder of its own, emptied every 256 inputs, and
// skips vectors with a '/' in any argument, so that every file it names
// (exports, data folders, NetCDF files) lies inside that folder; exports
// written there become the year files and targets of later inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run.h"

namespace {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path scratch = [] {
        char pattern[] = "/tmp/cie_command_line_fuzz_XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        if (dir == nullptr || ::chdir(dir) != 0) std::abort();
        return std::filesystem::path(dir);
    }();
    return scratch;
}

void Empty(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint64_t count = 0;
    const std::filesystem::path& scratch = Scratch();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.find('/') != std::string_view::npos) return -1;  // not kept in the corpus
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= input.size() && !input.empty();) {
        const std::size_t stop = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, stop - start));
        start = stop + 1;
    }
    if (args.size() > 64) return -1;
    std::ostringstream out, err;
    const int status = cie::cli::RunCie(args, out, err, nullptr);
    if (status < 0 || status > 2) {
        std::fprintf(stderr, "exit status %d for %zu arguments\n", status, args.size());
        std::abort();
    }
    if (++count % 256 == 0) Empty(scratch);
    return 0;
}
