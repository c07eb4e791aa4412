/*
 * Feeds key, pointer, pad and attitude events straight into an Input object and checks what game
 * code would read back. State such as held keys changes as soon as an event arrives, while
 * one-frame edges and released pointers last until the next BeginFrame, so the place of that call
 * among the events matters.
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
        // A new Input for each case keeps held keys from leaking into the next one.
        engine::Input input;
        for (Key k : c.held) input.SetKey(k, true);
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical);
    }
    // An unknown axis name reads as zero.
    EXPECT_FLOAT_EQ(engine::Input().GetAxis("Nonsense"), 0.0f);
}

TEST(Input, AnyKeyCountsKeysButtonsAndFingers) {
    engine::Input input;
    EXPECT_FALSE(input.AnyKey());
    input.SetKey(Key::Q, true);
    EXPECT_TRUE(input.AnyKey());
    // Each source is released before the next is pressed, so every check depends on one source
    // alone.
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
    // A lifted finger stays in the list, marked as released, until the next BeginFrame, so a frame
    // can still see it go.
    input.PointerUp(1, {100, 100});
    EXPECT_TRUE(input.Pointers()[0].released);
    EXPECT_TRUE(input.Pointers()[1].down) << "the other finger stays down";
    input.BeginFrame();
    ASSERT_EQ(input.Pointers().size(), 1u);
    // Removal shifts the list: finger 2 moves from index 1 to 0, so a finger must be followed by
    // its id, not its index.
    EXPECT_EQ(input.Pointers()[0].id, 2);
}

TEST(Input, TheAttitudeIsNeutralUntilSwitchedOn) {
    engine::Input input;
    input.SetDeviceAttitude(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
    EXPECT_FLOAT_EQ(input.Attitude().z, 0.0f);
    input.SetAttitudeEnabled(true);
    // The attitude supplied while switched off was kept and shows once enabled. A turn of 0.3 rad
    // about z has the quaternion component z = sin(0.15), about 0.149.
    EXPECT_NEAR(input.Attitude().z, std::sin(0.15f), 1e-5f);
}
