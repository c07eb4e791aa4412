#pragma once

namespace app {

struct Services;

// Registers each engine subsystem's components, asset loaders and per-scene systems.
void RegisterEngineModules(Services& services);

}  // namespace app
