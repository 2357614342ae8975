#pragma once

// A debug log for problems the program survives but a developer wants to see (a bitmap that
// cannot be decoded, a file that cannot be read). Nothing here reaches the user.

#include <functional>
#include <string_view>

namespace zibbo {

/// Writes one line to the debug log (standard error unless a sink is installed).
void DebugLog(std::string_view message);

/// Replaces where DebugLog writes; an empty function restores standard error. Returns the sink
/// that was installed before, so a test can put it back.
using DebugLogSink = std::function<void(std::string_view)>;
DebugLogSink SetDebugLogSink(DebugLogSink sink);

}  // namespace zibbo
