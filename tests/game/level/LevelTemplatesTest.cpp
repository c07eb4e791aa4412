// The level templates are not yet used by any scene, so nothing else proves they load and
// are wired as the behaviours expect.

#include "engine/audio/AudioSource.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/level/EndLevelAnimation.h"
#include "game/level/GameComponent.h"
#include "game/level/LevelEnd.h"
#include "tests/game/level/LevelFixture.h"

namespace {

// The scenes in these tests are built but not made live, and no frame is run, so the checks see
// what the templates themselves set up.
class LevelTemplates : public test::LevelTest {};

TEST_F(LevelTemplates, EachPickupGivesItsOwnKindAndCarriesWhatItsBehaviourUses) {
    // The kinds come from the enum's own description, so a kind added there without a matching
    // template fails here with no edit to the test.
    for (const engine::EnumEntry& kind : game::DescribeEnum(game::ComponentType{}).entries) {
        const std::string name(kind.name);
        SCOPED_TRACE(name);
        // The enumerator's name doubles as the template's file name: the entry Motor loads
        // pickups/Motor.
        auto scene = BuildLevel(R"({"template": "pickups/)" + name + R"(", "name": "P"})");
        engine::SceneObject& p = *scene->Find("P");

        auto* pickup = p.GetComponent<game::GameComponent>();
        // A failed ASSERT leaves the whole test, not just this turn of the loop, so the kinds
        // after it go unchecked; the trace names the one that stopped it.
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(static_cast<int>(pickup->componentType), kind.value);
        ASSERT_TRUE(pickup->clip);
        EXPECT_EQ(pickup->clip->Name(), "pickup");
        EXPECT_NE(p.GetComponent<engine::AudioSource>(), nullptr);

        auto* trigger = p.GetComponent<engine::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        // Accepts 1.25 m to 1.75 m, so the reach can be tuned a little without touching the test.
        EXPECT_NEAR(trigger->radius, 1.5f, 0.25f);

        ASSERT_TRUE(pickup->pointLight);
        auto* light = pickup->pointLight->GetComponent<engine::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->Type(), engine::LightType::Point);
        EXPECT_EQ(pickup->pointLight->Parent(), &p);

        std::vector<engine::MeshRenderer*> meshes;
        p.GetComponentsInChildren(meshes, true);
        EXPECT_GE(meshes.size(), 2u) << "a model of a few parts";
    }
}

// Looks at the finish and the end screen side by side but not joined, as the link between them
// belongs to the level scene.
TEST_F(LevelTemplates, TheFinishIsATriggerAcrossTheRoadAndTheEndScreenWaitsInactive) {
    auto scene = BuildLevel(R"({"template": "level/Finish", "name": "Finish"},
                               {"template": "ui/EndScreen", "name": "EndScreen"})");
    engine::SceneObject& finish = *scene->Find("Finish");
    ASSERT_NE(finish.GetComponent<game::LevelEnd>(), nullptr);
    EXPECT_FALSE(finish.GetComponent<game::LevelEnd>()->endScreenCanvas.IsSet()) << "the level scene sets it";
    auto* box = finish.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_GE(box->size.x, 10.0f) << "spans the road";

    engine::SceneObject& screen = *scene->Find("EndScreen");
    EXPECT_FALSE(screen.ActiveSelf());
    EXPECT_NE(screen.GetComponent<engine::Canvas>(), nullptr);
    engine::SceneObject* picture = scene->Find("EndScreen/Picture");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetComponent<engine::UiImage>(), nullptr);
    auto* animation = picture->GetComponent<game::EndLevelAnimation>();
    ASSERT_NE(animation, nullptr);
    // Must hold before the pictures are indexed: a finished level n shows entry n - 1, so level 4
    // needs the fourth.
    ASSERT_EQ(animation->levelSprites.size(), 4u) << "one picture per level";
    for (const auto& sprite : animation->levelSprites) EXPECT_TRUE(sprite);
    std::vector<engine::Text*> labels;
    // The screen is inactive at this point, so the search has to reach into inactive objects for
    // any label to turn up.
    screen.GetComponentsInChildren(labels, true);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front()->text, "LEVEL COMPLETE");
}

}  // namespace
