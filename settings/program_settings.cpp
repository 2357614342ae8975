/*
 * Holds the one shared settings record, built with its defaults on first use.
 */
#include "settings/program_settings.h"

namespace zibbo {

ProgramSettings& Settings() {
    static ProgramSettings settings;
    return settings;
}

}  // namespace zibbo
