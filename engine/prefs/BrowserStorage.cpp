#include "engine/prefs/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {

// web/save.js copies every file of the folder, so a store set aside at start-up is kept too.
EM_JS(void, SyncSaveFolder, (), {
    if (Module.syncSave) Module.syncSave();
});

}  // namespace

std::string BrowserSavePath() { return "/save/progress.db"; }

void KeepInBrowserStorage(PrefsStore& store) {
    store.OnCommitted([] { SyncSaveFolder(); });
    SyncSaveFolder();
}

}  // namespace engine
