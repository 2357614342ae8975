#include "screen/play_flags.h"

namespace zibbo {

WindowId MainWindowHandle = kNoWindow;

}  // namespace zibbo
