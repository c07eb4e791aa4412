#pragma once

// Private to engine/prefs.

#include <string>

namespace engine {

struct SetAsideResult {
    bool ok = false;
    std::string asidePath;   // where the file went, or where it was meant to go
    std::string error;       // why it could not be moved, when !ok
};

// Renames a damaged store to "<path>.damaged-<unix time>" (plus "-2", "-3", ... if taken),
// never replacing an existing file. Its -wal, -shm and -journal companions go along under the
// same new name, so the set can still be opened together and no stale WAL is replayed into the
// fresh store.
SetAsideResult SetDamagedFileAside(const std::string& path);

}  // namespace engine
