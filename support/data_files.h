#pragma once

// Where the files shipped with the program are: the installed data directory, or the source and
// build trees when the program runs from its build directory.

#include <string>
#include <vector>

namespace zibbo {

/// The first existing file `relative` under the data directories, in this order:
/// <program dir>/../share/blorp-zibbo, <program dir>, the source tree. Empty when none has it.
std::string FindDataFile(const std::string& relative, const std::string& programDirectory);

/// The directories FindDataFile looks in, in order.
std::vector<std::string> DataDirectories(const std::string& programDirectory);

}  // namespace zibbo
