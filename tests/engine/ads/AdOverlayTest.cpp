// The local provider's overlay on a live scene: built over every canvas, counting down in
// unscaled time, skipped through its button, and carried into the next scene.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "tests/engine/ads/AdLog.h"

namespace {

using Events = std::vector<std::string>;

// Drives a live scene with the UI and advert systems by hand, one Frame call at a time. The
// numbers in the log are counts of those calls.
class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        systems.Add(engine::MakeUiSystem);
        engine::AddAdSystem(systems, provider);
        app.input = &input;
        app.systems = &systems;
        app.headless = true;
        app.time.timeScale = 0.0f;  // the game is paused: the countdown must not care
        NewScene();
    }

    void NewScene() {
        // Destroys the old scene before the next one is built; assignment alone would construct
        // the new scene while the old one still lived.
        scene.reset();
        scene = std::make_unique<engine::Scene>(app, "OverlayTest");
        scene->Activate();
    }

    // One frame of `dt` unscaled seconds, as the loop runs it.
    void Frame(float dt = 0.25f) {
        // Counted before the scene runs, so what happens during the first call is logged as @1.
        ++log.update;
        app.time.unscaledDeltaTime = dt;
        app.time.deltaTime = dt * app.time.timeScale;
        scene->RunCreates();
        scene->RunFrame();
        scene->FlushDestroyed();
        ++app.time.frameCount;
        _fresh = false;
    }
    // Begins a new input frame at most once between two Frame calls, so several pointer events
    // sent before one frame arrive in it together.
    engine::Input& Next() {
        if (!_fresh) {
            input.BeginFrame();
            _fresh = true;
        }
        return input;
    }

    std::shared_ptr<engine::RewardedAd> StartRewarded() {
        auto ad = provider.CreateRewarded("unit");
        log.Watch(*ad);
        log.ShowOnLoad(*ad);
        ad->LoadAd({});
        return ad;
    }
    engine::SceneObject* Overlay() const { return scene->Find(engine::AdOverlay::RootName); }
    std::string Countdown() const {
        engine::SceneObject* o = scene->Find("AdvertOverlay/Countdown");
        return o ? o->GetComponent<engine::Text>()->text : "<none>";
    }

    // One frame to load, then 2 s at 0.25 s a frame: the advert shows at update 1 and ends eight
    // frames later, at update 9. Steps of 0.25 add up exactly in binary, so the end cannot slip by
    // a frame.
    engine::LocalAdProvider provider{engine::LocalAdSettings{.overlay = true, .loadFrames = 1, .showSeconds = 2.0f}};
    engine::Input input;
    engine::SceneSystemFactory systems;
    engine::App app;
    // Declared after the provider, input, systems and app it works with, so it is destroyed before
    // them.
    std::unique_ptr<engine::Scene> scene;
    adtest::AdLog log;

private:
    bool _fresh = false;
};

TEST_F(OverlayTest, CountsDownInUnscaledTimeOverEverythingThenRewardsAndCloses) {
    engine::SceneObject& game = scene->CreateObject("GameCanvas");
    game.AddComponent<engine::Canvas>().sortOrder = 10;

    auto ad = StartRewarded();
    Frame();  // loaded, shown, overlay built
    engine::SceneObject* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<engine::Canvas>()->sortOrder, 1000);
    EXPECT_EQ(scene->Find("AdvertOverlay/Title")->GetComponent<engine::Text>()->text, "Advert");
    EXPECT_EQ(Countdown(), "2");
    auto* ui = scene->GetSystem<engine::UiSystem>();
    ui->Layout();  // built after this frame's layout
    engine::SceneObject* hit = ui->Raycast({640.0f, 360.0f});
    ASSERT_NE(hit, nullptr) << "the overlay catches the pointers meant for the game";
    EXPECT_EQ(hit->Parent(), overlay);

    Frame();
    Frame();
    Frame();
    Frame();  // 1 s gone
    EXPECT_EQ(Countdown(), "1");
    Frame();
    Frame();
    Frame();
    // Seven frames make 1.75 s, so the reward must still be held back.
    EXPECT_EQ(log.events, (Events{"loaded@1"}));
    Frame();  // 2 s gone
    EXPECT_EQ(log.events, (Events{"loaded@1", "reward@9", "closed@9"}));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(provider.IsShowing());
}

TEST_F(OverlayTest, SkipClosesWithoutTheReward) {
    auto ad = StartRewarded();
    Frame();
    glm::vec2 skip;
    ASSERT_TRUE(scene->GetSystem<engine::UiSystem>()->ScreenPointOf(std::string(engine::AdOverlay::SkipPath), skip));
    // Press and release go into separate frames, updates 2 and 3, and the advert closes on the
    // release.
    Next().PointerDown(0, skip);
    Frame();
    Next().PointerUp(0, skip);
    Frame();
    EXPECT_EQ(log.events, (Events{"loaded@1", "closed@3"}));
    EXPECT_EQ(provider.Stats().skipped, 1);
    EXPECT_EQ(Overlay(), nullptr);
    // Longer than the whole countdown, so an advert still counting after the skip would grant its
    // reward here.
    Frame(5.0f);
    EXPECT_EQ(provider.Stats().rewarded, 0);
}

TEST_F(OverlayTest, TheAdvertStaysOnScreenAcrossAChangeOfScene) {
    auto ad = StartRewarded();
    Frame();
    Frame();  // 0.25 s watched
    NewScene();
    EXPECT_TRUE(provider.IsShowing());
    Frame();
    ASSERT_NE(Overlay(), nullptr) << "built again on the new scene";
    // 0.5 s has been watched, half of it on each scene, and the 1.5 s left reads as 2. A restarted
    // countdown would read 2 as well; the end at update 9 rules that out, since a restart would
    // finish later.
    EXPECT_EQ(Countdown(), "2");
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(log.events, (Events{"loaded@1", "reward@9", "closed@9"}));
}

}  // namespace
