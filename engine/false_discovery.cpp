// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/false_discovery.h"

#include <algorithm>

namespace cie {

std::vector<std::optional<double>> FalseDiscoveryAdjusted(std::span<const std::optional<double>> p) {
    std::vector<std::size_t> tested;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i]) tested.push_back(i);
    std::stable_sort(tested.begin(), tested.end(), [&](std::size_t a, std::size_t b) { return *p[a] < *p[b]; });
    std::vector<std::optional<double>> adjusted(p.size());
    const auto m = static_cast<double>(tested.size());
    double running = 1.0;
    // From the largest p down: q_(k) = min over j >= k of m / j * p_(j).
    for (std::size_t k = tested.size(); k-- > 0;) {
        const std::size_t at = tested[k];
        running = std::min(running, m / static_cast<double>(k + 1) * *p[at]);
        adjusted[at] = running;
    }
    return adjusted;
}

}  // namespace cie
