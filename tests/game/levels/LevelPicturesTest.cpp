// The level picker's card of a level and the level's end screen show one picture, the level's
// own: four different pictures, each under the sky of its own level. Read from the scene data
// and the pictures themselves; nothing is driven.

#include <array>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Services.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/level/EndLevelAnimation.h"
#include "tests/support/TestApp.h"

namespace {

using SpritePtr = std::shared_ptr<const engine::Sprite>;

glm::vec3 Colour(const nlohmann::json& c) { return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>()}; }

// The level's sky as its scene sets it: halfway between the horizon and the zenith.
glm::vec3 SkyOf(int level) {
    std::ifstream file(app::DefaultAssetsDir() + "/scenes/Level" + std::to_string(level) + ".json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    for (const auto& object : scene.at("objects"))
        for (const auto& c : object.value("components", nlohmann::json::array()))
            if (c.at("type") == "SceneLook") return (Colour(c.at("skyHorizon")) + Colour(c.at("skyZenith"))) * 0.5f;
    ADD_FAILURE() << "Level " << level << " has no SceneLook";
    return glm::vec3(0.0f);
}

// Mean colour of the upper half of a picture: the sky it shows.
glm::vec3 SkyIn(const engine::Sprite& sprite) {
    const engine::Image& im = *sprite.image;
    glm::vec3 sum(0.0f);
    for (int y = 0; y < im.height / 2; ++y)
        for (int x = 0; x < im.width; ++x) {
            const std::uint8_t* p = &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
            sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
        }
    return sum / static_cast<float>(im.width * (im.height / 2));
}

TEST(LevelPictures, EachLevelsCardAndEndScreenShowItsOwnPictureUnderItsOwnSky) {
    test::TestApp app;
    engine::Scene& picker = app.Open("LevelPicker");
    std::array<SpritePtr, 4> cards;
    for (int n = 1; n <= 4; ++n) {
        const engine::SceneObject* picture = picker.Find("Canvas/Levels/Level" + std::to_string(n) + "/Picture");
        ASSERT_NE(picture, nullptr) << "Level " << n;
        const auto* image = picture->GetComponent<engine::UiImage>();
        ASSERT_TRUE(image && image->sprite) << "Level " << n << "'s card has no picture";
        cards[n - 1] = image->sprite;
    }

    app::Services& s = app.Services();
    const engine::SceneDef def =
        engine::ParseScene(engine::ParseJson(R"({"objects": [{"template": "ui/EndScreen", "name": "EndScreen"}]})", "End.json"),
                           "End", "End.json", s.registry, *s.templates);
    const auto end = engine::SceneBuilder(engine::BuildContext::Of(app.App())).Build(def);
    const engine::SceneObject* endPicture = end->Find("EndScreen/Picture");
    ASSERT_NE(endPicture, nullptr);
    const auto* animation = endPicture->GetComponent<game::EndLevelAnimation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->levelSprites.size(), 4u);

    std::array<glm::vec3, 4> skies;
    for (int n = 1; n <= 4; ++n) skies[n - 1] = SkyOf(n);
    std::set<std::string> names;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("Level " + std::to_string(n));
        const SpritePtr& card = cards[n - 1];
        const SpritePtr& ending = animation->levelSprites[n - 1];
        ASSERT_TRUE(ending);
        EXPECT_EQ(card->name, ending->name) << "the card and the end screen show different pictures";
        names.insert(card->name);
        // The picture's sky is nearer this level's than any other level's.
        const glm::vec3 shown = SkyIn(*card);
        for (int other = 1; other <= 4; ++other) {
            if (other == n) continue;
            EXPECT_LT(glm::distance(shown, skies[n - 1]), glm::distance(shown, skies[other - 1]))
                << card->name << " looks more like Level " << other;
        }
    }
    EXPECT_EQ(names.size(), 4u) << "two levels share a picture";
}

}  // namespace
