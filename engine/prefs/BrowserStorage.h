#pragma once
// The browser build's save: the store's SQLite file lives in the page's memory and is copied
// to the browser's persistent storage (IndexedDB) after every commit. The page loads the copy
// back before the game starts (web/save.js).

#include <string>

namespace engine {

class PrefsStore;

// Where the page puts the save's folder in the game's file system.
std::string BrowserSavePath();

// Copies the save folder to the browser's storage now and after each commit of `store`.
void KeepInBrowserStorage(PrefsStore& store);

}  // namespace engine
