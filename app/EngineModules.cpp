#include "app/EngineModules.h"

#include "app/Services.h"

namespace app {

void RegisterEngineModules(Services& s) {
    (void)s;
}

}  // namespace app
