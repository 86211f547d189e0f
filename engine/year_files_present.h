// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a data folder holds any year file at all, so a window started
// elsewhere (from a desktop menu, in the home folder) can say why it shows
// nothing.
#include <string>

namespace cie {

// True when `dataDir` holds a regular file (or a link to one) Y.txt for some
// Y in 1958..2002, named as ReadYearFile opens it. Never throws; an
// unreadable folder counts as holding none.
bool HoldsYearFiles(const std::string& dataDir);

}  // namespace cie
