#pragma once

#include <QIcon>

namespace zibbo {

/// Icon 128, the application's icon, at 32 x 32 and 16 x 16; a drawn stand-in when the program's
/// pictures lack it.
QIcon AppIcon();

}  // namespace zibbo
