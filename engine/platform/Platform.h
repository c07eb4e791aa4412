#pragma once
// Application services that differ per device: which platform we run on, opening a web
// address outside the app, the graphics quality preset and the frame-rate target.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Linux, Windows, MacOS, Android, IOS, Web, Other };

class Platform {
public:
    Platform();
    PlatformKind Kind() const { return _kind; }

    // Whether a window can be shown. SDL falls back to an invisible offscreen driver when
    // there is no display; that counts as none unless SDL_VIDEODRIVER asked for it.
    static bool HasDisplay(std::string& reason);
    // SDL's video kept up from the display check until the window holds its own, so a start
    // connects to the display once rather than twice. Empty when there is no display.
    class VideoHold {
    public:
        VideoHold() = default;
        VideoHold(VideoHold&& other) noexcept : _held(other._held) { other._held = false; }
        VideoHold& operator=(VideoHold&&) = delete;
        ~VideoHold();
        explicit operator bool() const { return _held; }

    private:
        friend class Platform;
        bool _held = false;
    };
    static VideoHold HoldDisplay(std::string& reason);
    // Whether a sound output is likely to open (Linux: a sound card or a sound server);
    // saves the sound library's noisy failures on machines without one.
    static bool LikelyHasSoundOutput();
    bool IsAndroid() const { return _kind == PlatformKind::Android; }
    void OverrideKind(PlatformKind kind) { _kind = kind; }  // tests and --platform

    // Only http:// and https:// addresses are opened; the address goes to the system's
    // opener as one argument, never through a shell. Returns false when refused or failed.
    bool OpenUrl(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Replaces the real opener (tests, headless runs record instead of opening).
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { _opener = std::move(opener); }

    // Graphics quality preset 0..4; out-of-range values are clamped. Listeners (the renderer)
    // are told at once so expensive changes apply immediately.
    int QualityLevel() const { return _quality; }
    void SetQualityLevel(int level);
    void OnQualityChanged(std::function<void(int)> listener) { _qualityListener = std::move(listener); }

    // Frames per second the loop aims for with a window; -1 means the display's rate.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    PlatformKind _kind;
    int _quality = 0;
    int _targetFrameRate = -1;
    std::function<bool(const std::string&)> _opener;
    std::function<void(int)> _qualityListener;
};

}  // namespace engine
