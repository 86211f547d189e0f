// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options that change the rules of the analyses (engine/climate_rules.h).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/climate_rules.h"

namespace cie::cli {

// The value given for an option ("--min-years"), or empty when it was not given.
using GivenOption = std::function<std::optional<std::string>(std::string_view name)>;

// The default rules with every given rule option applied. Throws InputError
// naming the option and what it wants.
ClimateRules ParseRuleOptions(const GivenOption& given);

}  // namespace cie::cli
