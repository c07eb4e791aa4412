#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace app {

// Runs the game with these options; returns the process exit code:
// 0 fine, 1 a script expectation failed, 2 bad flags or no display, 3 a scene failed to load.
int Run(const Options& options, std::ostream& log);

}  // namespace app
