// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A writer's output put in place as a command does it: the target opened,
// written, committed.
#include <string>

#include "io/output_target.h"

namespace cie::test {

template <typename Write>
void SaveOutput(const std::string& path, OutputFormat format, Write&& write) {
    OutputTarget target(path, format);
    write(target);
    target.Commit();
}

}  // namespace cie::test
