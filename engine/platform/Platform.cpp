/*
 * Picks the platform kind at compile time, probes for a display and sound, and passes on web
 * addresses and quality changes. The probes are static, so they can run before a Platform object
 * exists. The display probe really starts SDL video, and the returned hold owns that start until
 * it is destroyed.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include <SDL.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

static PlatformKind DetectKind() {
#if defined(__EMSCRIPTEN__)
    return PlatformKind::Web;
#elif defined(__ANDROID__)
    // Tested before __linux__, which Android compilers define as well.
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

// The temporary hold dies as this returns, so the check leaves no video reference behind.
bool Platform::HasDisplay(std::string& reason) { return static_cast<bool>(HoldDisplay(reason)); }

Platform::VideoHold::~VideoHold() {
    // SDL counts subsystem starts, so this gives back one reference and a window holding its own
    // keeps video running. A moved-from hold gives back nothing.
    if (_held) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Writes `reason` only when the returned hold is empty.
Platform::VideoHold Platform::HoldDisplay(std::string& reason) {
    VideoHold hold;
#if defined(__linux__) && !defined(__ANDROID__)
    const char* requestedDriver = SDL_getenv("SDL_VIDEODRIVER");
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!(requestedDriver && *requestedDriver)) {
        if (!(x11 && *x11) && !(wayland && *wayland)) {
            reason = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
            return hold;
        }
        // Skip the Wayland probe (and its complaints) when only X is there.
        if (!(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return hold;
    }
    hold._held = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !(requested && *requested)) {
        reason = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
        return VideoHold{};  // `hold` ends the video on its way out
    }
    return hold;
}

bool Platform::LikelyHasSoundOutput() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/snd", ec)) return true;
    if (SDL_getenv("PULSE_SERVER")) return true;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string dir = run;
        // The error_code overloads report an unreadable path as absent instead of throwing.
        if (fs::exists(dir + "/pulse/native", ec) || fs::exists(dir + "/pipewire-0", ec)) return true;
    }
    return false;
#else
    return true;
#endif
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
        // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x21 || u == 0x7f;
    });
}

bool Platform::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url) || !_opener) return false;
    // The copy gives the opener a null-terminated string, which a string_view does not promise.
    return _opener(std::string(url));
}

void Platform::SetQualityLevel(int level) {
    _quality = std::clamp(level, 0, 4);
    // Called even when the clamped level is unchanged: setting 7 after 4 reports 4 again.
    if (_qualityListener) _qualityListener(_quality);
}

}  // namespace engine
