// Writes keys into a save file before a run, so screenshots and benchmarks can pick a
// camera or a quality level:
//   graphics_set_prefs FILE Key=Value ...   (a whole number is stored as an int, else a string)

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/prefs/PrefsStore.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE Key=Value ...\n", argv[0]);
        return 2;
    }
    auto store = engine::PrefsStore::Open(argv[1], std::cerr);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "%s: \"%s\" is not Key=Value\n", argv[0], argv[i]);
            return 2;
        }
        const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        int number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec == std::errc() && end == value.data() + value.size() && !value.empty()) store->SetInt(key, number);
        else store->SetString(key, value);
    }
    return 0;
}
