/*
 * Plays make-believe adverts by keeping a list of entries and stepping it once per Update.
 * Requests from adverts and callers are only noted down: Load adds an entry, Show gives it a place
 * in the queue, and Skip sets a flag. Update then acts on them in a fixed order: initialisation
 * callbacks, loading, the advert on screen, the next one in the queue, its overlay, and last the
 * removal of finished entries. LocalAdProvider forwards to the shared Core, and AdSystem drives it
 * from each scene and copies the hold state into the app's time.
 */
#include "engine/ads/LocalAdProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ads/AdOverlay.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class LocalAdProvider::Core final : public AdDriver, public std::enable_shared_from_this<Core> {
public:
    explicit Core(LocalAdSettings s) : settings(s) {}
    // Hooks that run from here on do nothing: the last shared owner is gone, so their weak.lock()
    // returns null.
    ~Core() override {
        for (Entry& e : _entries) {
            if (e.overlay) e.overlay->Close();
            // Breaks the loops of adverts whose handlers hold their own owners.
            e.ad->Destroy();
        }
    }

    void Load(const std::shared_ptr<Advert>& ad, const AdRequest&) override {
        SetState(*ad, AdState::Loading);
        // Recording the current update number lets AdvanceLoading pass over an advert requested
        // during the update that is still running.
        _entries.push_back(Entry{.ad = ad, .since = _updates, .framesLeft = std::max(1, settings.loadFrames)});
    }

    void Show(const std::shared_ptr<Advert>& ad) override {
        Entry* e = Find(ad.get());
        // An advert that was never loaded or has already left the list is ignored, and a repeated
        // Show keeps its first place. Asking while the advert is still loading counts: StartNext
        // picks it up once it is Loaded.
        if (!e || e->showOrder != 0) return;
        e->showOrder = ++_showCounter;
    }

    void Initialize(InitCallback callback) {
        ++stats.initializations;
        if (settings.failure == LocalAdFailure::NoInitialization) return;  // dropped with its captures
        if (callback) _pendingInit.push_back(std::move(callback));
    }

    template <class T>
    std::shared_ptr<T> Create(AdFormat format, std::string_view unitId) {
        created.push_back(LocalAdRecord{format, std::string(unitId)});
        // The advert gets only a weak pointer, so holding on to an advert does not keep Core
        // alive.
        return std::make_shared<T>(std::string(unitId), weak_from_this());
    }

    void Update(Scene* scene, float dt) {
        ++_updates;
        // Callbacks asked for while these run wait for the next frame.
        _firing.swap(_pendingInit);
        for (const InitCallback& cb : _firing) cb(AdInitStatus{});
        // Without this the next swap would put the old callbacks back into _pendingInit, and they
        // would run a second time.
        _firing.clear();

        AdvanceLoading();
        if (Entry* e = FindShowing()) AdvanceShowing(*e, dt);
        // Looking again after AdvanceShowing lets a queued advert start in the very update that
        // closed the previous one, while still keeping to one on screen at a time.
        if (!FindShowing()) StartNext();
        // The overlay is null when the advert has just started, or when OverlayGone reported the
        // old one lost. In the second case the new overlay carries on from the seconds left.
        if (Entry* e = FindShowing(); e && settings.overlay && scene && !e->overlay) AddOverlay(*e, *scene);
        // Adverts destroyed by their owner before showing are called off.
        std::erase_if(_entries, [](const Entry& e) {
            const AdState s = e.ad->State();
            return s == AdState::Closed || s == AdState::Failed || (e.ad->IsDestroyed() && s != AdState::Showing);
        });
    }

    // A null key means whichever advert is on screen. Only the flag is set here; the closing and
    // its events happen in the next AdvanceShowing.
    bool Skip(const Advert* key) {
        Entry* e = key ? Find(key) : FindShowing();
        if (!e || e->ad->State() != AdState::Showing) return false;
        e->skip = true;
        return true;
    }

    void OverlayGone(const Advert* key) {
        if (Entry* e = Find(key)) e->overlay = nullptr;
    }

    // The returned token is the hold itself: it lasts as long as some copy of the pointer does.
    // The list keeps weak pointers, and expired ones are cleared here so it does not grow with
    // each hold.
    std::shared_ptr<void> Hold() {
        std::erase_if(_holds, [](const std::weak_ptr<void>& h) { return h.expired(); });
        auto token = std::make_shared<int>(0);
        _holds.push_back(token);
        return token;
    }
    bool Holding() const {
        return std::any_of(_holds.begin(), _holds.end(), [](const std::weak_ptr<void>& h) { return !h.expired(); });
    }

    int InFlight() const { return static_cast<int>(_entries.size()); }
    bool IsShowing() const {
        return std::any_of(_entries.begin(), _entries.end(),
                           [](const Entry& e) { return e.ad->State() == AdState::Showing; });
    }

    LocalAdSettings settings;
    std::vector<LocalAdRecord> created;
    LocalAdStats stats;

private:
    struct Entry {
        std::shared_ptr<Advert> ad;
        std::uint64_t since = 0;     // the update it was asked for in
        int framesLeft = 0;          // loading, or on screen in auto mode
        float secondsLeft = 0.0f;    // on screen with the overlay
        std::uint64_t showOrder = 0; // 0: not asked to show; else the order it was asked in
        bool skip = false;
        AdOverlay* overlay = nullptr;
    };

    Entry* Find(const Advert* key) {
        for (Entry& e : _entries)
            if (e.ad.get() == key) return &e;
        return nullptr;
    }
    Entry* FindShowing() {
        for (Entry& e : _entries)
            if (e.ad->State() == AdState::Showing) return &e;
        return nullptr;
    }

    void AdvanceLoading() {
        // By index and count: handlers may load more adverts, which start on the next frame.
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = _entries[i];
            // An initialisation callback can call Load earlier in this same update, and that entry
            // is already within the count, so the update number is what makes it wait a frame.
            if (e.ad->State() != AdState::Loading || e.since == _updates) continue;
            // With loadFrames at 2, the first counted update leaves 1 and the second reaches 0 and
            // finishes the load.
            if (--e.framesLeft > 0) continue;
            const std::shared_ptr<Advert> ad = e.ad;  // `e` may move while the handlers run
            if (settings.failure == LocalAdFailure::FailToLoad) {
                SetState(*ad, AdState::Failed);
                ++stats.failedToLoad;
                ad->onAdFailedToLoad.Invoke(*ad, AdError{"local advert for unit \"" + ad->UnitId() +
                                                         "\" failed to load (test failure switched on)"});
                ad->Destroy();
            } else {
                SetState(*ad, AdState::Loaded);
                ++stats.loaded;
                ad->onAdLoaded.Invoke(*ad, AdLoadedArgs{});
            }
        }
    }

    void StartNext() {
        Entry* next = nullptr;
        // The lowest showOrder wins, but only among loaded adverts. If the advert asked for first
        // is still loading and the second is ready, the second one shows first.
        for (Entry& e : _entries)
            if (e.showOrder != 0 && e.ad->State() == AdState::Loaded && (!next || e.showOrder < next->showOrder))
                next = &e;
        if (!next) return;
        SetState(*next->ad, AdState::Showing);
        // Both countdowns are set whatever the mode, because AdvanceShowing reads settings.overlay
        // afresh each time and may use either.
        next->framesLeft = std::max(1, settings.autoShowFrames);
        next->secondsLeft = std::max(0.001f, settings.showSeconds);
        ++stats.shown;
    }

    // Rounds up, so 4.3 s reads as 5 and 0.2 s as 1; zero appears only when the time has run out.
    static int WholeSeconds(float s) { return static_cast<int>(std::ceil(std::max(0.0f, s))); }

    void AddOverlay(Entry& e, Scene& scene) {
        const std::weak_ptr<Core> weak = weak_from_this();
        // The hooks use this address only to find the entry again and never dereference it, so it
        // may go stale once the advert has left the list.
        const Advert* key = e.ad.get();
        AdOverlay::Hooks hooks;
        hooks.onSkip = [weak, key] {
            if (auto core = weak.lock()) core->Skip(key);
        };
        hooks.onGone = [weak, key] {
            if (auto core = weak.lock()) core->OverlayGone(key);
        };
        e.overlay = &AdOverlay::Build(scene, e.ad->Format(), settings.sortOrder, std::move(hooks));
        e.overlay->SetSecondsLeft(WholeSeconds(e.secondsLeft));
    }

    void AdvanceShowing(Entry& e, float dt) {
        bool done = e.skip || settings.failure == LocalAdFailure::CloseEarly;
        // Stays false for a skip or CloseEarly, which is how those endings miss the reward and
        // count as skipped.
        bool watched = false;
        if (!done) {
            if (settings.overlay) {
                e.secondsLeft -= std::max(0.0f, dt);
                if (e.overlay) e.overlay->SetSecondsLeft(WholeSeconds(e.secondsLeft));
                // Starting from 5 s with steps of 0.5 s, this turns true on the tenth update after
                // the one that started the advert.
                done = watched = e.secondsLeft <= 0.0f;
            } else {
                done = watched = --e.framesLeft <= 0;
            }
        }
        if (!done) return;

        const std::shared_ptr<Advert> ad = e.ad;  // `e` may move while the handlers run
        if (e.overlay) {
            e.overlay->Close();
            e.overlay = nullptr;
        }
        // The state changes before any handler runs, so a handler that calls IsShowing or Skip no
        // longer finds this advert on screen.
        SetState(*ad, AdState::Closed);
        if (watched && ad->Format() == AdFormat::Rewarded) {
            ++stats.rewarded;
            auto& rewarded = static_cast<RewardedAd&>(*ad);
            rewarded.onUserEarnedReward.Invoke(rewarded, AdReward{"reward", 1.0});
        }
        if (!watched) ++stats.skipped;
        ++stats.closed;
        ad->onAdClosed.Invoke(*ad);
        ad->Destroy();
    }

    std::vector<Entry> _entries;
    std::vector<InitCallback> _pendingInit;
    std::vector<InitCallback> _firing;
    std::vector<std::weak_ptr<void>> _holds;
    std::uint64_t _updates = 0;
    std::uint64_t _showCounter = 0;
};

// Core has to be owned by a shared_ptr, because Create and AddOverlay rely on weak_from_this.
LocalAdProvider::LocalAdProvider(LocalAdSettings settings) : _core(std::make_shared<Core>(settings)) {}

LocalAdProvider::~LocalAdProvider() = default;

void LocalAdProvider::Initialize(InitCallback onComplete) { _core->Initialize(std::move(onComplete)); }

std::shared_ptr<InterstitialAd> LocalAdProvider::CreateInterstitial(std::string_view unitId) {
    return _core->Create<InterstitialAd>(AdFormat::Interstitial, unitId);
}

std::shared_ptr<RewardedAd> LocalAdProvider::CreateRewarded(std::string_view unitId) {
    return _core->Create<RewardedAd>(AdFormat::Rewarded, unitId);
}

void LocalAdProvider::Update(Scene* scene, float unscaledDeltaSeconds) { _core->Update(scene, unscaledDeltaSeconds); }

// Changes act when each value is next read: loadFrames is copied into the entry at Load and the
// show times when an advert starts, while failure and overlay are checked as the adverts advance.
LocalAdSettings& LocalAdProvider::Settings() { return _core->settings; }
const std::vector<LocalAdRecord>& LocalAdProvider::Created() const { return _core->created; }
const LocalAdStats& LocalAdProvider::Stats() const { return _core->stats; }
int LocalAdProvider::InFlight() const { return _core->InFlight(); }
bool LocalAdProvider::IsShowing() const { return _core->IsShowing(); }
std::shared_ptr<void> LocalAdProvider::HoldApp() { return _core->Hold(); }
bool LocalAdProvider::IsHoldingApp() const { return _core->IsShowing() || _core->Holding(); }
bool LocalAdProvider::Skip() { return _core->Skip(nullptr); }

namespace {

class AdSystem final : public SceneSystem {
public:
    AdSystem(Scene& scene, LocalAdProvider& provider) : _scene(scene), _provider(provider) {}
    void BeforeFrame() override {
        Time& time = _scene.GetApp().time;
        // Updating first means an advert that starts or closes in this frame changes the suspended
        // flag in the same frame. Unscaled time is passed so the countdown does not depend on the
        // game's time scale.
        _provider.Update(&_scene, time.unscaledDeltaTime);
        // A real advert takes over the device; ours holds the game the same way.
        time.suspended = _provider.IsHoldingApp();
    }

private:
    Scene& _scene;
    LocalAdProvider& _provider;
};

}  // namespace

void AddAdSystem(SceneSystemFactory& systems, LocalAdProvider& provider) {
    systems.Add([&provider](Scene& scene) { return std::make_unique<AdSystem>(scene, provider); });
}

}  // namespace engine
