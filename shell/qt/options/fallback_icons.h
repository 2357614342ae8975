#pragma once

#include <QIcon>

#include "app/ids.h"

namespace zibbo {

using ids::kSmallFolderIcon;
using ids::kSmallPlayIcon;

/// The options dialog's own drawing of icon 133 (a red play triangle) or 134 (an open folder),
/// at 16 x 16 and 32 x 32 pixels; a null icon for any other number.
QIcon FallbackIcon(int resourceId);

}  // namespace zibbo
