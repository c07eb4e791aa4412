#pragma once
// A save moved between devices as one file: the browser's export and import, and the desktop
// opening what the browser exported.

#include <string>

namespace engine {

struct SaveCheck {
    bool ok = false;
    std::string reason;   // why not, in words for the player
};

// Whether the file at `path` is a save the game can open as it is: a store of ours that passes
// the same checks as at start-up. Checks a private copy, so `path` is never changed, and
// refuses an empty database that the game would otherwise take as a new store.
SaveCheck CheckSaveFile(const std::string& path);

}  // namespace engine
