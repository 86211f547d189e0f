// SPDX-License-Identifier: GPL-3.0-or-later
// cie: the window's viewing and export commands from the command line.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "io/standard_descriptors.h"
#include "io/temp_file_registry.h"

int main(int argc, char** argv) {
    if (!cie::OpenClosedStandardDescriptors()) return 1;
    // A file-size limit then fails the write with an error the export
    // reports, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl-C, SIGTERM and SIGHUP leave no temporary file behind.
    cie::InstallTempFileCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::ostream* progress = ::isatty(STDERR_FILENO) ? &std::cerr : nullptr;
    return cie::cli::RunCie(args, std::cout, std::cerr, progress);
}
