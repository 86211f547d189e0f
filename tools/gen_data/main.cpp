// SPDX-License-Identifier: GPL-3.0-or-later
// cie-gen-data: writes a synthetic climatology of daily erythemal UV doses as
// year files, for trying out and benchmarking the tools without real data.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "cie_version.h"
#include "text/synthetic_marker.h"
#include "year_text.h"

namespace {

namespace fs = std::filesystem;

// Generates one text file per year in parallel and reports the outcome through the exit code.
// ParseArguments fills Options or throws UsageError; Run then creates the directory, writes the
// marker and lets workers claim years from a shared atomic counter. Each worker renders a year and
// hands the text to WriteFileAtomically, leaving the result in that year's own slot. The slots are
// read only after the threads have been joined.
constexpr const char* kUsage =
    "usage: cie-gen-data DIR [--years Y1-Y2] [--seed N] [--jobs N]\n"
    "       cie-gen-data --help | --version\n"
    "\n"
    "Writes DIR/Y.txt for every year Y: synthetic daily erythemal UV doses\n"
    "(kJ/m2) for latitudes 31..80 N and longitudes -25..35 E, and the marker\n"
    "DIR/.cie-synthetic that tells the window the doses are synthetic.\n"
    "\n"
    "  --years Y1-Y2  years to write, 1..9999 (default 1958-2002; one year: Y)\n"
    "  --seed N       random seed, 0..2^64-1 (default 1); a year's file depends\n"
    "                 only on the year and the seed\n"
    "  --jobs N       years generated at once (default: number of cores)\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

struct Options {
    fs::path Dir;
    int FirstYear = 1958;
    int LastYear = 2002;
    std::uint64_t Seed = 1;
    // Zero means not given: --jobs rejects 0, so Run can take it as the request for one worker per
    // core.
    unsigned Jobs = 0;
    bool Version = false;  // --version: print it, write nothing
};

struct UsageError {
    std::string Message;
};

// The whole text must be consumed, so "12x" fails, as do a leading space or plus sign, which
// std::from_chars does not skip. An out-of-range number fails through ec.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

void ParseYears(std::string_view text, Options& options) {
    const std::size_t dash = text.find('-');
    int first = 0;
    int last = 0;
    // A lone year sets both ends through the comma expression. The split is at the first dash, so
    // "1958--2002" reads its second half as -2002 and is then refused by the range check below.
    const bool ok = dash == std::string_view::npos
                        ? ParseWhole(text, first) && ((last = first), true)
                        : ParseWhole(text.substr(0, dash), first) && ParseWhole(text.substr(dash + 1), last);
    if (!ok) throw UsageError{"--years wants Y1-Y2 or Y, got '" + std::string(text) + "'"};
    // Checking the lower bound of first and the upper bound of last is enough, since first <= last
    // covers the other two.
    if (first < 1 || last > 9999 || first > last)
        throw UsageError{"--years range '" + std::string(text) + "' must run upwards within 1..9999"};
    options.FirstYear = first;
    options.LastYear = last;
}

// Returns false when only the usage or the version was asked for.
bool ParseArguments(int argc, char** argv, Options& options) {
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Arguments are handled left to right, so a mistake before --help is still reported as an
        // error, while anything after it is ignored.
        if (arg == "--help" || arg == "-h") return false;
        if (arg == "--version") {
            options.Version = true;
            return false;
        }
        std::string_view name = arg;
        std::string_view value;
        bool hasValue = false;
        if (arg.starts_with("--")) {
            if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
        }
        const bool takesValue = name == "--years" || name == "--seed" || name == "--jobs";
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) throw UsageError{std::string(name) + " needs a value"};
            // The next argument is taken as the value even if it looks like an option: "--years
            // --help" complains about the year range instead of showing the help.
            value = argv[++i];
        }
        if (name == "--years") {
            ParseYears(value, options);
        } else if (name == "--seed") {
            if (!ParseWhole(value, options.Seed))
                throw UsageError{"--seed wants a whole number 0..18446744073709551615, got '" + std::string(value) +
                                 "'"};
        } else if (name == "--jobs") {
            if (!ParseWhole(value, options.Jobs) || options.Jobs < 1 || options.Jobs > 1024)
                throw UsageError{"--jobs wants a number 1..1024, got '" + std::string(value) + "'"};
        } else if (arg.size() > 1 && arg.front() == '-') {
            throw UsageError{"unknown option '" + std::string(arg) + "'"};
        } else if (haveDir) {
            throw UsageError{"only one DIR may be given (got '" + options.Dir.string() + "' and '" + std::string(arg) +
                             "')"};
        } else {
            options.Dir = fs::path(std::string(arg));
            haveDir = true;
        }
    }
    if (!haveDir) throw UsageError{"missing DIR"};
    return true;
}

// Writes beside the target and renames, so a reader never meets a partial
// year file under its real name. Returns an error message, empty on success.
std::string WriteFileAtomically(const fs::path& target, const std::string& text) {
    fs::path temp = target;
    // Appends to the file name, giving "1958.txt.tmp" in the same directory, so the rename stays
    // within one file system.
    temp += ".tmp";
    // Stays false until fopen succeeds, so a failed open does not delete whatever already has the
    // temporary name.
    bool created = false;
    auto failure = [&](const char* what, int err) {
        if (created) std::remove(temp.c_str());
        return "cannot write " + target.string() + " (" + what + " " + temp.string() +
               "): " + std::generic_category().message(err);
    };
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return failure("creating", errno);
    created = true;
    const std::size_t put = std::fwrite(text.data(), 1, text.size(), file);
    // Saved at once, because the fclose below may overwrite errno.
    int err = errno;
    if (put != text.size()) {
        std::fclose(file);
        return failure("writing", err);
    }
    // Closing flushes buffered data, so an error such as a full disk may first show here; it has
    // to be checked before the rename.
    if (std::fclose(file) != 0) return failure("closing", errno);
    if (std::rename(temp.c_str(), target.c_str()) != 0) return failure("renaming", errno);
    return {};
}

int Run(const Options& options) {
    std::error_code ec;
    fs::create_directories(options.Dir, ec);
    if (ec || !fs::is_directory(options.Dir)) {
        std::fprintf(stderr, "cie-gen-data: cannot create directory %s: %s\n", options.Dir.c_str(),
                     ec ? ec.message().c_str() : "not a directory");
        return 1;
    }

    // Beside the year files, never inside them: their format is the data
    // set's own. Written first, so that even a set cut short is marked.
    const std::string marker = WriteFileAtomically(options.Dir / cie::kSyntheticMarkerName,
                                                   "Synthetic daily erythemal UV doses written by cie-gen-data (seed " +
                                                       std::to_string(options.Seed) + "), not measurements.\n");
    if (!marker.empty()) {
        std::fprintf(stderr, "cie-gen-data: %s\n", marker.c_str());
        return 1;
    }

    const int years = options.LastYear - options.FirstYear + 1;
    const auto count = static_cast<std::size_t>(years);
    std::vector<std::string> errors(count);
    // Workers write neighbouring elements without a lock. That works for char, but
    // std::vector<bool> packs elements into shared bytes and would race.
    std::vector<char> written(count, 0);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};

    // Years are independent, so they can be made side by side; the output does
    // not change with the number of workers.
    auto worker = [&] {
        for (;;) {
            // fetch_add gives each index to one worker only. The counter runs past years by up to
            // one step per worker, hence the range check before the index is used.
            const int index = next.fetch_add(1);
            // A failure stops new years from starting; years already under way are finished, so
            // several errors can be recorded.
            if (index >= years || failed.load()) return;
            const int year = options.FirstYear + index;
            const auto slot = static_cast<std::size_t>(index);
            const std::string text = cie::gendata::RenderYear(year, options.Seed);
            errors[slot] = WriteFileAtomically(options.Dir / (std::to_string(year) + ".txt"), text);
            if (errors[slot].empty()) {
                written[slot] = 1;
            } else {
                failed.store(true);
            }
        }
    };

    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // assumed.
    unsigned jobs = options.Jobs != 0 ? options.Jobs : std::max(1u, std::thread::hardware_concurrency());
    // More workers than years would find nothing to do: the default 45 years use at most 45.
    jobs = std::min(jobs, static_cast<unsigned>(years));
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread is a worker too: 8 jobs start 7 threads.
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    // Joining makes the workers' writes to errors and written visible here, so the loop below
    // needs no lock.
    for (std::thread& thread : threads) thread.join();

    int status = 0;
    int done = 0;
    // A year never started after a failure has neither a written flag nor an error, so it shows
    // only as the gap between done and years.
    for (std::size_t i = 0; i < count; ++i) {
        if (written[i]) ++done;
        if (!errors[i].empty()) {
            std::fprintf(stderr, "cie-gen-data: %s\n", errors[i].c_str());
            status = 1;
        }
    }
    if (status == 0) {
        std::printf("cie-gen-data: wrote %d year files %d-%d (seed %llu) to %s\n", done, options.FirstYear,
                    options.LastYear, static_cast<unsigned long long>(options.Seed), options.Dir.c_str());
    } else {
        std::fprintf(stderr, "cie-gen-data: stopped; %d of %d year files were written completely\n", done, years);
    }
    return status;
}

}  // namespace

// Exit codes: 0 for success, help or version, 1 when Run fails, 2 for a bad command line.
int main(int argc, char** argv) {
    Options options;
    try {
        if (!ParseArguments(argc, argv, options)) {
            if (options.Version)
                std::printf("cie-gen-data %s\n", cie::kVersion);
            else
                std::fputs(kUsage, stdout);
            return 0;
        }
    } catch (const UsageError& error) {
        std::fprintf(stderr, "cie-gen-data: %s\n(try 'cie-gen-data --help')\n", error.Message.c_str());
        return 2;
    }
    return Run(options);
}
