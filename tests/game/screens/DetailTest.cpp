#include <string>
#include <vector>

#include "MenusFixture.h"
#include "game/screens/DetailController.h"

namespace test {
namespace {

using game::GameController;

class Detail : public MenusTest {
protected:
    // Ten props under one DetailController, 3 and 4 switched off in the scene; returns which
    // are active once it has been created.
    std::vector<bool> Thin(const std::string& saved) {
        if (!saved.empty()) Prefs().SetString(GameController::DetailSettingsKey, saved);
        engine::Scene& scene = app.OpenEmpty();
        engine::SceneObject& props = scene.CreateObject("Props");
        for (int i = 0; i < 10; ++i) scene.CreateObject("Prop" + std::to_string(i), &props).SetActive(i != 3 && i != 4);
        props.AddComponent<game::DetailController>();
        Frame();
        std::vector<bool> active;
        for (engine::SceneObject* child : props.Children()) active.push_back(child->ActiveSelf());
        return active;
    }
};

TEST_F(Detail, KeepsEveryFourthAtLowEverySecondAtMediumAndTheSceneAtHigh) {
    const bool T = true, F = false;
    struct Case {
        std::string saved;
        std::vector<bool> active;
    };
    const std::vector<Case> cases = {
        {"", {T, F, F, F, T, F, F, F, T, F}},  // nothing saved reads as Low
        {"Low", {T, F, F, F, T, F, F, F, T, F}},
        {"Medium", {T, F, T, F, T, F, T, F, T, F}},
        {"High", {T, T, T, F, F, T, T, T, T, T}},
        {"high", {T, F, F, F, T, F, F, F, T, F}},  // not a member name: Low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Prefs().DeleteAll();
        EXPECT_EQ(Thin(c.saved), c.active);
    }
}

}  // namespace
}  // namespace test
