#pragma once
#include <string>

namespace cie::cli {

// The text of `cie --help`.
std::string HelpText();

}  // namespace cie::cli
