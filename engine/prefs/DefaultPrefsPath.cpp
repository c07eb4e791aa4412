#include "engine/prefs/PrefsStore.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

constexpr const char* FileName = "progress.db";

// Where SDL would put it on Linux, for when SDL cannot tell (no HOME, odd sandbox).
std::string FallbackFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/scraprun/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/scraprun/";
    return {};   // the working folder
}

}  // namespace

std::string DefaultPrefsPath() {
    if (const char* chosen = std::getenv("SCRAPRUN_PREFS"); chosen && *chosen) return chosen;
    // SDL_GetPrefPath needs no SDL_Init and creates the folder.
    const std::unique_ptr<char, decltype(&SDL_free)> folder(SDL_GetPrefPath("ScrapRun", "ScrapRun"),
                                                            SDL_free);
    if (folder) return std::string(folder.get()) + FileName;
    return FallbackFolder() + FileName;
}

}  // namespace engine
