/*
 * Feeds key, pointer, pad and attitude events into an engine::Input and checks its answers in the
 * same frame and the next. BeginFrame draws the line between frames: edges such as GetKeyDown last
 * from the event until the next BeginFrame, while held state carries over it. The axis and
 * any-key-down tests run from tables, with a new Input per row so that no state leaks between
 * rows.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Key;

TEST(Input, AxesFromArrowsAndLetters) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    // Opposite directions cancel even across the two key sets: Left gives -1 and D gives +1, so
    // that row expects 0. W with Right expects 1 on both axes, so a diagonal is not scaled to unit
    // length.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::Right}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Left, Key::D}, 0, 0},
        {{Key::Up}, 0, 1},
        {{Key::S}, 0, -1},
        {{Key::W, Key::Down}, 0, 0},
        {{Key::W, Key::Right}, 1, 1},
    };
    for (const Case& c : cases) {
        engine::Input input;
        for (Key k : c.held) input.SetKey(k, true);
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical);
    }
    // An unknown axis name reads as 0.
    EXPECT_FLOAT_EQ(engine::Input().GetAxis("Nonsense"), 0.0f);
}

TEST(Input, AnyKeyCountsKeysButtonsAndFingers) {
    engine::Input input;
    EXPECT_FALSE(input.AnyKey());
    input.SetKey(Key::Q, true);
    EXPECT_TRUE(input.AnyKey());
    // Letting go of the key first means the pointer alone has to make AnyKey true.
    input.SetKey(Key::Q, false);
    input.PointerDown(1001, {10, 10});
    EXPECT_TRUE(input.AnyKey());
    input.PointerUp(1001, {10, 10});
    EXPECT_FALSE(input.AnyKey());
    input.SetPadButton(engine::PadButton::South, true);
    EXPECT_TRUE(input.AnyKey());
}

TEST(Input, EdgesLastOneFrameAndFingersAreSeparate) {
    engine::Input input;
    input.BeginFrame();
    input.SetKey(Key::Space, true);
    input.PointerDown(1, {100, 100});
    input.PointerDown(2, {500, 100});
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    ASSERT_EQ(input.Pointers().size(), 2u);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    // A lifted finger stays in the list with released set until the next BeginFrame drops it. That
    // is why index 1 still exists below, and why finger 2 has moved to index 0 after the frame
    // change.
    input.PointerUp(1, {100, 100});
    EXPECT_TRUE(input.Pointers()[0].released);
    EXPECT_TRUE(input.Pointers()[1].down) << "the other finger stays down";
    input.BeginFrame();
    ASSERT_EQ(input.Pointers().size(), 1u);
    EXPECT_EQ(input.Pointers()[0].id, 2);
}

TEST(Input, TheAttitudeIsNeutralUntilSwitchedOn) {
    engine::Input input;
    input.SetDeviceAttitude(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
    EXPECT_FLOAT_EQ(input.Attitude().z, 0.0f);
    input.SetAttitudeEnabled(true);
    // A turn of 0.3 rad about z has the quaternion z part sin(0.3 / 2) = sin(0.15). The attitude
    // arrived while the switch was off, so it must have been kept for later.
    EXPECT_NEAR(input.Attitude().z, std::sin(0.15f), 1e-5f);
}

TEST(Input, ATapBetweenTwoFramesIsAPressAndARelease) {
    engine::Input input;
    input.BeginFrame();
    // Down and up before the frame looks: never held, but both edges are seen.
    input.SetKey(Key::Escape, true);
    input.SetKey(Key::Escape, false);
    input.SetPadButton(engine::PadButton::Start, true);
    input.SetPadButton(engine::PadButton::Start, false);
    EXPECT_FALSE(input.GetKey(Key::Escape));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::Start));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "an edge lasts one frame";
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetPadButtonDown(engine::PadButton::Start));

    // Held across frames: one press, then one release.
    input.SetKey(Key::W, true);
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    input.BeginFrame();
    input.SetKey(Key::W, true);  // a repeat is no new press
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    input.ReleaseAll();
    EXPECT_TRUE(input.GetKeyUp(Key::W)) << "focus lost lets go of what was held";
}

TEST(Input, AnyKeyDownCountsEveryPressSinceTheLastFrame) {
    struct Case {
        const char* what;
        void (*press)(engine::Input&);
    };
    const Case cases[] = {
        {"a tapped game key", [](engine::Input& i) { i.SetKey(Key::Q, true); i.SetKey(Key::Q, false); }},
        {"a key the game maps to nothing", [](engine::Input& i) { i.OtherKeyPressed(); }},
        {"a mouse button", [](engine::Input& i) { i.SetMouseButtonHeld(true); i.SetMouseButtonHeld(false); }},
        {"a finger", [](engine::Input& i) { i.PointerDown(1001, {5, 5}); i.PointerUp(1001, {5, 5}); }},
        {"a pad button", [](engine::Input& i) { i.SetPadButton(engine::PadButton::North, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Input input;
        input.BeginFrame();
        EXPECT_FALSE(input.AnyKeyDown());
        c.press(input);
        EXPECT_TRUE(input.AnyKeyDown());
        // The pad button in the last row is still held here, yet AnyKeyDown must drop to false,
        // since it reports presses and not holding.
        input.BeginFrame();
        EXPECT_FALSE(input.AnyKeyDown());
    }
}
