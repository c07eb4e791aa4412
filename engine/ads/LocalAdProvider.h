#pragma once
// Our own advert provider: no network and no third-party code. It accepts any unit id (and
// records which were used) and plays an advert of its own: loaded a few frames after it was
// asked for, then, on Show(), a full-screen overlay on the live scene's UI with a countdown in
// unscaled time and a skip button. A rewarded advert earns its reward when the countdown runs
// out, not when skipped; then it closes. Headless runs and tests use the auto mode instead:
// no overlay, the advert is watched to the end after a few frames. Failures can be switched
// on for tests.
//
// The app owns one provider for its whole run and ticks it once a frame on the main thread,
// from the scenes' AdSystem (AddAdSystem below): every event is delivered there, never from
// inside a call of the caller. While an advert is on screen, or a hold (HoldApp) is alive, the
// AdSystem keeps the app's Time::suspended set, as a real full-screen advert suspends the app. An advert destroyed
// before it shows is dropped.
//
//     ads = std::make_unique<engine::LocalAdProvider>(engine::LocalAdSettings{.overlay = !headless});
//     engine::AddAdSystem(systems, *ads);

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"

namespace engine {

class Scene;
class SceneSystemFactory;

enum class LocalAdFailure {
    None,
    NoInitialization,  // Initialize never completes (its callback is dropped)
    FailToLoad,        // every advert fails to load
    CloseEarly,        // every advert closes before its end: no reward
};

struct LocalAdSettings {
    bool overlay = true;       // draw the advert on the live scene; false: auto mode
    int loadFrames = 30;       // frames from LoadAd to loaded (or failed) [>= 1]
    float showSeconds = 5.0f;  // s of unscaled time the overlay counts down [> 0]
    int autoShowFrames = 3;    // frames an auto-mode advert stays on screen [>= 1]
    int sortOrder = 1000;      // the overlay canvas's order: above every game canvas
    LocalAdFailure failure = LocalAdFailure::None;
};

// One advert handed out, in order.
struct LocalAdRecord {
    AdFormat format;
    std::string unitId;
};

struct LocalAdStats {
    int initializations = 0;  // Initialize calls
    int loaded = 0;
    int failedToLoad = 0;
    int shown = 0;
    int rewarded = 0;
    int skipped = 0;          // closed before the end, by the skip button or CloseEarly
    int closed = 0;           // every close, rewarded or not
};

class LocalAdProvider final : public AdProvider {
public:
    explicit LocalAdProvider(LocalAdSettings settings = {});
    ~LocalAdProvider() override;

    void Initialize(InitCallback onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(std::string_view unitId) override;
    std::shared_ptr<void> HoldApp() override;

    // Once a frame on the main thread: completes initialisations asked for before it,
    // advances the loading adverts and the one on screen, and keeps that one's overlay on
    // `scene` (null: drawn nowhere, the countdown still runs). AdSystem calls it.
    void Update(Scene* scene, float unscaledDeltaSeconds);

    // Takes effect for what happens next (adverts already loaded stay loaded).
    LocalAdSettings& Settings();
    const std::vector<LocalAdRecord>& Created() const;
    const LocalAdStats& Stats() const;
    // Adverts loading, loaded, waiting to show or on screen.
    int InFlight() const;
    bool IsShowing() const;
    // An advert is on screen or a hold is alive: the app stands still.
    bool IsHoldingApp() const;
    // Closes the advert on screen unrewarded, as its skip button does; false when none is.
    bool Skip();

    class Core;

private:
    std::shared_ptr<Core> _core;  // shared so adverts and overlays can tell it outlived them
};

// Each new scene gets a system that calls provider.Update once a frame, before the
// behaviours' frame steps (after the UI's pointer events when added after the UI system).
// The provider must outlive every scene.
void AddAdSystem(SceneSystemFactory& systems, LocalAdProvider& provider);

}  // namespace engine
