// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cpu_path.h"

#include <cstdlib>

namespace cie {

CpuPath WidestCpuPath() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi") &&
        __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2"))
        return CpuPath::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) return CpuPath::Avx2;
#endif
    return CpuPath::Scalar;
}

std::optional<CpuPath> CpuPathNamed(std::string_view name) {
    if (name == "scalar") return CpuPath::Scalar;
    if (name == "avx2") return CpuPath::Avx2;
    if (name == "avx512") return CpuPath::Avx512;
    return std::nullopt;
}

const char* CpuPathName(CpuPath path) {
    switch (path) {
        case CpuPath::Avx512: return "avx512";
        case CpuPath::Avx2: return "avx2";
        case CpuPath::Scalar: break;
    }
    return "scalar";
}

bool CanRun(CpuPath path) { return static_cast<int>(path) <= static_cast<int>(WidestCpuPath()); }

CpuPath DefaultCpuPath() {
    static const CpuPath chosen = [] {
        const CpuPath widest = WidestCpuPath();
        const char* asked = std::getenv("CIE_CPU_PATH");
        const std::optional<CpuPath> named = asked ? CpuPathNamed(asked) : std::nullopt;
        return named && static_cast<int>(*named) < static_cast<int>(widest) ? *named : widest;
    }();
    return chosen;
}

}  // namespace cie
