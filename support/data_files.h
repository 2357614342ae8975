#pragma once

// Where the files shipped with the program are, found from the executable's own directory: an
// installed program and a build tree lay them out the same way (the build copies them into
// <build>/share/blorp-zibbo), so no path fixed at build time is ever used.

#include <string>
#include <vector>

namespace zibbo {

/// The first existing regular file `relative` under the data directories, in this order:
/// <program dir>, <program dir>/../share/blorp-zibbo. Empty when none has it.
std::string FindDataFile(const std::string& relative, const std::string& programDirectory);

/// The directories FindDataFile looks in, in order; none for an empty program directory.
std::vector<std::string> DataDirectories(const std::string& programDirectory);

/// The helper program `name` (without ".exe") installed beside the executable: its path when it
/// is a regular file there, else empty.
std::string FindProgramBeside(const std::string& name, const std::string& programDirectory);

}  // namespace zibbo
