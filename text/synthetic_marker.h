// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file cie-gen-data writes beside the year files it makes, so that a
// reader can tell a synthetic data set from the real one without opening a
// year file (their format has no room for it).
namespace cie {

inline constexpr const char* kSyntheticMarkerName = ".cie-synthetic";

}  // namespace cie
