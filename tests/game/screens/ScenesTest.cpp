// The menu scenes as the generator writes them: every behaviour has the component it acts on
// beside it, so no button or slider is silently dead.
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/screens/ButtonBehaviour.h"
#include "game/screens/LevelButton.h"
#include "game/screens/MusicControllers.h"
#include "game/screens/OptionButtons.h"
#include "game/screens/URLRedirect.h"
#include "game/screens/VolumeSliders.h"

namespace test {
namespace {

class MenuScenes : public MenusTest {};

TEST_F(MenuScenes, EveryBehaviourHasWhatItActsOn) {
    for (const char* name : {"Menu", "LevelPicker", "Settings"}) {
        SCOPED_TRACE(name);
        Open(name);
        std::vector<game::ButtonBehaviour*> buttons;
        app.Active()->FindAll(buttons, true);
        // An empty list would let the loop below pass without checking a single button.
        EXPECT_FALSE(buttons.empty());
        for (game::ButtonBehaviour* b : buttons)
            EXPECT_NE(b->Object().GetComponent<engine::Button>(), nullptr) << b->Object().Path();

        // A screen may have no options, sliders or links, so these lists are allowed to be empty,
        // unlike the buttons and the music.
        std::vector<game::OptionButton*> options;
        app.Active()->FindAll(options, true);
        for (game::OptionButton* o : options)
            EXPECT_NE(o->Object().GetComponent<engine::UiImage>(), nullptr) << o->Object().Path();

        std::vector<game::VolumeSlider*> sliders;
        app.Active()->FindAll(sliders, true);
        for (game::VolumeSlider* s : sliders) {
            auto* slider = s->Object().GetComponent<engine::Slider>();
            // Stops the test here, because the next lines read through the pointer.
            ASSERT_NE(slider, nullptr) << s->Object().Path();
            // 0 and 1 are exact as floats, so plain equality is enough.
            EXPECT_EQ(slider->minValue, 0.0f) << "volumes are factors 0..1";
            EXPECT_EQ(slider->maxValue, 1.0f);
        }

        std::vector<game::MusicVolumeController*> music;
        app.Active()->FindAll(music, true);
        // The count has to be settled before music[0] is read; with none, that would run off the
        // list.
        ASSERT_EQ(music.size(), 1u) << "one tune per screen";
        auto* source = music[0]->Object().GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FALSE(source->spatial);

        std::vector<game::URLRedirect*> links;
        app.Active()->FindAll(links, true);
        // Asks the platform's own check about the address without clicking, so no opener is
        // needed.
        for (game::URLRedirect* l : links) EXPECT_TRUE(engine::Platform::IsOpenableUrl(l->url)) << l->url;
    }
}

TEST_F(MenuScenes, ThePickerHasFourLevelsEachWithLockAndSound) {
    Open("LevelPicker");
    std::vector<game::LevelButton*> levels;
    app.Active()->FindAll(levels, true);
    // The loop below runs over what was found, so a missing level would go unnoticed without this
    // count.
    ASSERT_EQ(levels.size(), 4u);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]->Object().Path());
        // The order found must be the level order: index 0 holds level 1 and index 3 holds level
        // 4.
        EXPECT_EQ(levels[i]->level, static_cast<int>(i) + 1);
        ASSERT_TRUE(levels[i]->lockObject);
        // The lock has to be a direct child of its own button, which catches a button wired to its
        // neighbour's lock.
        EXPECT_EQ(levels[i]->lockObject->Parent(), &levels[i]->Object());
        EXPECT_TRUE(levels[i]->audioSource);
        // The clip is asserted because its name is read next; the source is only tested for being
        // there.
        ASSERT_TRUE(levels[i]->clip);
        EXPECT_EQ(levels[i]->clip->Name(), "refusal");
    }
}

}  // namespace
}  // namespace test
