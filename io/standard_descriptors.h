// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program started with standard input, output or error closed (`2>&-`)
// would give that number to the next file it opens, and its notices would
// go into that file.

namespace cie {

// Points each of descriptors 0, 1 and 2 that is closed at /dev/null (input
// read-only, output and error write-only). False when /dev/null cannot be
// opened; the descriptors are then as they were. Each program's main()
// calls this first.
bool OpenClosedStandardDescriptors();

}  // namespace cie
