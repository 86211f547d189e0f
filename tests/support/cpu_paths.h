// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every CPU path this machine runs, so each test of the parser covers each.
#include <vector>

#include "engine/cpu_path.h"

namespace cie::test {

inline std::vector<CpuPath> RunnableCpuPaths() {
    std::vector<CpuPath> paths;
    for (CpuPath p : {CpuPath::Scalar, CpuPath::Avx2, CpuPath::Avx512})
        if (CanRun(p)) paths.push_back(p);
    return paths;
}

// The vector paths alone.
inline std::vector<CpuPath> RunnableVectorPaths() {
    std::vector<CpuPath> paths = RunnableCpuPaths();
    paths.erase(paths.begin());
    return paths;
}

}  // namespace cie::test
