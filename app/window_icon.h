// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's icon, drawn in code until an icon file is installed with the
// program: a sun over a blue sky with the letters "UV".
#include <QIcon>

namespace cie {

QIcon WindowIcon();

}  // namespace cie
