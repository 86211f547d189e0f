// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cpu_path.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/cpu_targets.h"
#include "text/platform_error.h"

namespace cie {

namespace {

// __builtin_cpu_supports takes only a literal: one entry per extension
// that a path's list may name.
struct FeatureCheck {
    std::string_view Name;
    bool (*Present)();
};

#if CIE_X86_KERNELS
#define CIE_FEATURE_CHECK(name)                                \
    FeatureCheck {                                             \
        name, [] { return __builtin_cpu_supports(name) != 0; } \
    }
constexpr FeatureCheck kFeatureChecks[] = {
    CIE_FEATURE_CHECK("popcnt"),      CIE_FEATURE_CHECK("bmi"),      CIE_FEATURE_CHECK("bmi2"),
    CIE_FEATURE_CHECK("avx2"),        CIE_FEATURE_CHECK("avx512f"),  CIE_FEATURE_CHECK("avx512bw"),
    CIE_FEATURE_CHECK("avx512vl"),    CIE_FEATURE_CHECK("avx512dq"), CIE_FEATURE_CHECK("avx512vbmi"),
    CIE_FEATURE_CHECK("avx512vbmi2"),
};
#undef CIE_FEATURE_CHECK
#else
constexpr FeatureCheck kFeatureChecks[] = {{"", [] { return false; }}};
#endif

const FeatureCheck* CheckOf(std::string_view name) {
    for (const FeatureCheck& check : kFeatureChecks)
        if (!name.empty() && check.Name == name) return &check;
    return nullptr;
}

// Every entry of the comma-separated list through `each`, until one gives false.
template <typename Each>
bool AllFeatures(std::string_view list, Each&& each) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (!each(list.substr(0, comma))) return false;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return true;
}

}  // namespace

const char* CpuPathFeatures(CpuPath path) {
    switch (path) {
        case CpuPath::Avx512: return CIE_AVX512_FEATURES;
        case CpuPath::Avx2: return CIE_AVX2_FEATURES;
        case CpuPath::Scalar: break;
    }
    return "";
}

bool IsCheckedFeature(std::string_view name) { return CheckOf(name) != nullptr; }

bool CanRun(CpuPath path) {
    if (path != CpuPath::Scalar && !kX86Kernels) return false;
#if CIE_X86_KERNELS
    __builtin_cpu_init();
#endif
    return AllFeatures(CpuPathFeatures(path), [](std::string_view name) {
        const FeatureCheck* check = CheckOf(name);
        return check && check->Present();
    });
}

CpuPath WidestCpuPath() {
    if (CanRun(CpuPath::Avx512)) return CpuPath::Avx512;
    if (CanRun(CpuPath::Avx2)) return CpuPath::Avx2;
    return CpuPath::Scalar;
}

std::optional<CpuPath> CpuPathNamed(std::string_view name) {
    for (CpuPath path : kCpuPaths)
        if (name == CpuPathName(path)) return path;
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

CpuPath ChooseCpuPath(const char* asked, CpuPath widest) {
    if (!asked || !*asked) return widest;
    const std::optional<CpuPath> named = CpuPathNamed(asked);
    if (!named)
        throw PlatformError(std::string("CIE_CPU_PATH=") + asked + ": unknown CPU path; give scalar, avx2 or avx512");
    return static_cast<int>(*named) < static_cast<int>(widest) ? *named : widest;
}

CpuPath DefaultCpuPath() {
    // Kept once chosen; a throw leaves it unset, so the next call reports the
    // same error. An atomic, not a static initialised on first use: the
    // year reads ahead start on several threads at once, and
    // ThreadSanitizer's guard of such a static lost a wake-up there and hung
    // them. Threads choosing at once all choose the same.
    static constinit std::atomic<int> chosen{-1};
    int path = chosen.load(std::memory_order_acquire);
    if (path < 0) {
        path = static_cast<int>(ChooseCpuPath(std::getenv("CIE_CPU_PATH"), WidestCpuPath()));
        chosen.store(path, std::memory_order_release);
    }
    return static_cast<CpuPath>(path);
}

}  // namespace cie
