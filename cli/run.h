// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole of `cie`, given its arguments and streams, for main and tests.
#include <ostream>
#include <string>
#include <vector>

namespace cie::cli {

// The exit status: 0 done, 1 a step failed, 2 a wrong command line.
// `progress` receives a progress line while years are read, or is nullptr.
int RunCie(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::ostream* progress);

}  // namespace cie::cli
