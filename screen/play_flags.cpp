#include "screen/play_flags.h"

namespace zibbo {

bool AutoPlayOn = false;
WindowId MainWindowHandle = kNoWindow;

}  // namespace zibbo
