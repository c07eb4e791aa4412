/*
 * Clicks the menu's buttons and follows where they lead. Buttons in real scenes are pressed by
 * path with Click; behaviours that need their own data are built alone by Lone and pressed by
 * ClickLone. Scene changes pass through the Loader, so a test calls SettleOn before it checks the
 * final screen. Links go to an opener that records them, and the scene stays.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/platform/Platform.h"
#include "game/screens/NavigationButtons.h"
#include "game/screens/URLRedirect.h"

namespace test {
namespace {

class Navigation : public MenusTest {
protected:
    // A scene of one object with a button and the behaviour T, through its creation.
    template <class T>
    T& Lone() {
        engine::SceneObject& o = app.OpenEmpty().CreateObject("Button");
        o.AddComponent<engine::Button>();
        T& behaviour = o.AddComponent<T>();
        // This frame runs the behaviour's creation, so the button answers by the time Lone
        // returns.
        Frame();
        return behaviour;
    }
    // Fires the handler directly, since the lone button has no canvas to be hit on.
    void ClickLone() { Get<engine::Button>("Button").onClick.Invoke(); }
};

TEST_F(Navigation, EachMenuButtonLeadsToItsScreenThroughTheLoader) {
    struct Case {
        const char* scene;
        const char* button;
        const char* target;
    };
    const std::vector<Case> cases = {
        {"Menu", "Canvas/Buttons/Play", "LevelPicker"},
        {"Menu", "Canvas/Buttons/Settings", "Settings"},
        {"Menu", "Canvas/Buttons/About", "About"},
        {"LevelPicker", "Canvas/Back", "Menu"},
        {"Settings", "Canvas/Back", "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        Open(c.scene);
        Click(c.button);
        EXPECT_EQ(Current(), "Loader");
        SettleOn(c.target);
        EXPECT_EQ(Current(), c.target);
    }
}

TEST_F(Navigation, BackButtonGoesWhereItsSceneDataSays) {
    // The target is set after the creation frame, so the behaviour has to read it at the click.
    Lone<game::BackButton>().back = game::Scenes::Garage;
    ClickLone();
    SettleOn("Garage");
    EXPECT_EQ(Current(), "Garage");

    Lone<game::BackToLevelPicker>();
    ClickLone();
    SettleOn("LevelPicker");
    EXPECT_EQ(Current(), "LevelPicker");
}

TEST_F(Navigation, TheLinkButtonHandsItsAddressToThePlatformUnchanged) {
    std::vector<std::string> opened;
    app.Services().platform.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Open("Menu");
    Click("Canvas/ProjectPage");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/scrap-run");
    EXPECT_EQ(Current(), "Menu") << "the game stays where it is";

    game::URLRedirect& link = Lone<game::URLRedirect>();
    link.url = "HTTPS://Example.org/a?b=1&c=%20d#top";
    ClickLone();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], link.url) << "case, query and fragment kept";

    // Two addresses were opened above, so the count must stay at 2 through other schemes, spaces,
    // line breaks, an empty string and a scheme with no host.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "https://a b",
                                "https://a\n--flag", "", "https://"}) {
        SCOPED_TRACE(refused);
        link.url = refused;
        ClickLone();
        EXPECT_EQ(opened.size(), 2u) << "not handed to the opener";
    }
}

}  // namespace
}  // namespace test
