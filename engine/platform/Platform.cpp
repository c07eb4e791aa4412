#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

static PlatformKind DetectKind() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
    #if TARGET_OS_IPHONE
    return PlatformKind::IOS;
    #else
    return PlatformKind::MacOS;
    #endif
#elif defined(_WIN32)
    return PlatformKind::Windows;
#elif defined(__linux__)
    return PlatformKind::Linux;
#else
    return PlatformKind::Other;
#endif
}

Platform::Platform() : _kind(DetectKind()) {
    // SDL hands the address to the system opener as a single argument (no shell involved).
    _opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

bool Platform::IsOpenableUrl(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Control characters and spaces have no place in an address handed to another program.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x21 || u == 0x7f;
    });
}

bool Platform::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url) || !_opener) return false;
    return _opener(std::string(url));
}

void Platform::SetQualityLevel(int level) {
    _quality = std::clamp(level, 0, 4);
    if (_qualityListener) _qualityListener(_quality);
}

}  // namespace engine
