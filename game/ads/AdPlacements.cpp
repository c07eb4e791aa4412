/*
 * Keeps one process-wide pair of borrowed pointers for the placements to read, and picks a unit id
 * from platform and build mode. UseServices replaces both pointers together, so passing null
 * unbinds that service.
 */
#include "game/ads/AdPlacements.h"

#include "engine/platform/Platform.h"

namespace game {

namespace {

struct Services {
    engine::AdProvider* provider = nullptr;
    const engine::Platform* platform = nullptr;
};
constinit Services gServices{};

}  // namespace

void AdPlacements::UseServices(engine::AdProvider* provider, const engine::Platform* platform) {
    gServices = {provider, platform};
}

engine::AdProvider* AdPlacements::Provider() { return gServices.provider; }

bool AdPlacements::IsAndroid() { return gServices.platform && gServices.platform->IsAndroid(); }

std::string_view AdPlacements::ChooseUnitId(bool isAndroid, bool debugMode, std::string_view androidAdId,
                                            std::string_view iOSAdId, std::string_view testId) {
    // The last matching assignment wins, so debugMode overrides the platform: Android in debug
    // mode gives testId.
    std::string_view unitId = iOSAdId;
    if (isAndroid) unitId = androidAdId;
    if (debugMode) unitId = testId;
    return unitId;
}

}  // namespace game
