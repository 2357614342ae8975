#pragma once

#include <string>
#include <vector>

namespace zibbo {

/// The news sections the main window shows, filled by its initialisation.
extern std::vector<std::string> TickerSections;

}  // namespace zibbo
