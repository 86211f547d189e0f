// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cpu_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cpu_targets.h"
#include "text/platform_error.h"

namespace cie {
namespace {

std::vector<std::string_view> Features(CpuPath path) {
    std::vector<std::string_view> names;
    std::string_view list = CpuPathFeatures(path);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        names.push_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return names;
}

TEST(CpuPath, NamesRoundTrip) {
    for (CpuPath p : kCpuPaths) EXPECT_EQ(CpuPathNamed(CpuPathName(p)), p);
    EXPECT_FALSE(CpuPathNamed("sse"));
    EXPECT_TRUE(CanRun(CpuPath::Scalar));
    EXPECT_TRUE(CanRun(WidestCpuPath()));
}

TEST(CpuPath, TheCheckKnowsEveryExtensionAKernelIsCompiledFor) {
    // An extension the check does not know would make CanRun false for its
    // path on every CPU; one left out of the list would let the kernels use
    // it unchecked, which the target attributes built from the same list rule out.
    EXPECT_TRUE(Features(CpuPath::Scalar).empty());
    if (!kX86Kernels) {
        // Only the scalar path is built: the wider ones can never be chosen.
        EXPECT_FALSE(CanRun(CpuPath::Avx2));
        EXPECT_FALSE(CanRun(CpuPath::Avx512));
        return;
    }
    for (CpuPath path : {CpuPath::Avx2, CpuPath::Avx512}) {
        ASSERT_FALSE(Features(path).empty()) << CpuPathName(path);
        for (std::string_view name : Features(path))
            EXPECT_TRUE(IsCheckedFeature(name)) << CpuPathName(path) << ": " << name;
    }
    // A narrower path needs nothing the wider one does not check.
    for (std::string_view name : Features(CpuPath::Avx2)) {
        const auto wider = Features(CpuPath::Avx512);
        EXPECT_NE(std::find(wider.begin(), wider.end(), name), wider.end()) << name;
    }
    EXPECT_FALSE(IsCheckedFeature(""));
    EXPECT_FALSE(IsCheckedFeature("avx512"));
}

TEST(CpuPath, TheEnvironmentNarrowsThePathOrIsRefused) {
    struct Case {
        const char* Rule;
        const char* Asked;
        CpuPath Widest;
        std::optional<CpuPath> Chosen;  // none: refused
    };
    const Case cases[] = {
        {"unset: the CPU's widest", nullptr, CpuPath::Avx512, CpuPath::Avx512},
        {"empty counts as unset", "", CpuPath::Avx2, CpuPath::Avx2},
        {"a narrower path", "scalar", CpuPath::Avx512, CpuPath::Scalar},
        {"avx2 on an AVX-512 CPU", "avx2", CpuPath::Avx512, CpuPath::Avx2},
        {"the widest itself", "avx2", CpuPath::Avx2, CpuPath::Avx2},
        {"wider than the CPU narrows to it", "avx512", CpuPath::Avx2, CpuPath::Avx2},
        {"wider than a scalar CPU", "avx2", CpuPath::Scalar, CpuPath::Scalar},
        {"unknown name", "foo", CpuPath::Avx512, std::nullopt},
        {"names are lower case", "AVX2", CpuPath::Avx512, std::nullopt},
        {"no blanks around the name", "avx2 ", CpuPath::Avx512, std::nullopt},
        {"no other instruction set", "sse2", CpuPath::Scalar, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<CpuPath> chosen;
        std::string error;
        try {
            chosen = ChooseCpuPath(c.Asked, c.Widest);
        } catch (const PlatformError& e) {
            error = e.what();
        }
        EXPECT_EQ(chosen, c.Chosen) << c.Rule;
        if (!c.Chosen) {
            EXPECT_EQ(error, std::string("CIE_CPU_PATH=") + c.Asked + ": unknown CPU path; give scalar, avx2 or avx512")
                << c.Rule;
        }
    }
}

}  // namespace
}  // namespace cie
