/*
 * Drives the garage by setting GarageController::TargetIndex or tapping the arrows, runs a frame,
 * then checks what the controller made of it: the current car, the camera rig's two targets, the
 * labels and the lock and ability indicators. TargetIndex counts from 0 while CurrentPlayingCar
 * counts from 1. A new index takes effect when a frame runs, so a check made before Frame() would
 * see the previous car. The saved light quality is written before the garage opens, while the last
 * car browsed is carried over by statics that the fixture resets around each test.
 */
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "GarageFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"

namespace test {
namespace {

using game::GameController;
using game::GarageController;
using game::Vehicles;

class Browse : public GarageTest {
protected:
    engine::VirtualCamera& Rig() { return Get<engine::VirtualCamera>("GarageCamera"); }
    // Aim and Spot return the objects the rig looks at and follows. Tests compare addresses, so an
    // object that merely shares a name would not pass.
    engine::SceneObject* Aim() { return Rig().lookAt.Get(); }
    engine::SceneObject* Spot() { return Rig().follow.Get(); }
};

TEST_F(Browse, TheBrowsedCarBecomesTheCurrentCarAndTheCameraTurnsToIt) {
    OpenGarage();
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::Hatchback);
    EXPECT_EQ(Aim(), &Find("Cars/Hatchback"));
    EXPECT_EQ(Spot(), &Find("CameraSpots/Spot1"));

    GarageController::TargetIndex = 6;
    Frame();
    // Index 6 from zero is car 7 from one.
    EXPECT_EQ(GameController::CurrentPlayingCar, 7);
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::KnightRider);
    EXPECT_EQ(Aim(), &Find("Cars/KnightRider"));
    EXPECT_EQ(Spot(), &Find("CameraSpots/Spot7"));
    EXPECT_EQ(Label("Canvas/CarName"), "KNIGHT RIDER");
    EXPECT_EQ(Label("Canvas/CarIndex"), "7 / 7");

    // The rig glides there: within a couple of seconds the drawn view stands at the spot.
    Frames(150);
    // The rig's targets switch at once but the drawn camera travels, so its position is compared
    // only after the glide, and within 5 cm.
    const glm::vec3 camera = Find("MainCamera").GetTransform().Position();
    EXPECT_LT(glm::distance(camera, Find("CameraSpots/Spot7").GetTransform().Position()), 0.05f);
}

TEST_F(Browse, TheButtonsStepThroughTheCarsAndWrapAtBothEnds) {
    OpenGarage();
    Click("Canvas/Right");
    Frame();
    EXPECT_EQ(GarageController::TargetIndex, 1);
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::Sedan);

    // Jumps straight to the last car; the frame lets the controller take it up before the tap
    // steps past the end.
    GarageController::TargetIndex = 6;
    Frame();
    Click("Canvas/Right");
    Frame();
    EXPECT_EQ(GarageController::TargetIndex, 0);
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::Hatchback);
    EXPECT_EQ(Aim(), &Find("Cars/Hatchback"));

    Click("Canvas/Left");
    Frame();
    // One step left of 0 comes round to 6, the last of the seven cars.
    EXPECT_EQ(GarageController::TargetIndex, 6);
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::KnightRider);
    EXPECT_EQ(Aim(), &Find("Cars/KnightRider"));
}

TEST_F(Browse, TheGarageReopensOnTheLastCarBrowsed) {
    OpenGarage();
    GarageController::TargetIndex = 3;
    Frame();
    // Opening again does not reset the statics, so the choice of index 3, the fourth car, is still
    // there for the new scene.
    OpenGarage();
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::Bugee);
    EXPECT_EQ(Aim(), &Find("Cars/Bugee"));
}

TEST_F(Browse, WithMoreCarsThanSpotsBrowsingGoesOnButTheCameraStays) {
    OpenGarage();
    auto& garage = Get<GarageController>("Garage");
    garage.cameraPositions.pop_back();  // six spots for seven cars
    GarageController::TargetIndex = 2;
    Frame();
    EXPECT_EQ(GameController::GetCurrentCar(), Vehicles::Pickup);
    // Index 2 has both a car and a spot, yet the camera still looks at the first car: it is the
    // unequal length of the two lists that holds it, not the index.
    EXPECT_EQ(Aim(), &Find("Cars/Hatchback"));
    // The wrap now follows the six spots.
    GarageController::TargetIndex = 6;
    Frame();
    // Six spots have the indices 0 to 5, so 6 is already past the end although a seventh car
    // exists.
    EXPECT_EQ(GarageController::TargetIndex, 0);
}

TEST_F(Browse, TheSavedQualityPicksTheLightSets) {
    struct Case {
        int quality;  // saved "QualitySettings"
        bool low, medium, high;
    };
    // The sets add up: each step from 1 to 3 keeps the sets before it and lights one more, and 4
    // lights the same three as 3.
    const std::vector<Case> cases = {
        {0, false, false, false}, {1, true, false, false}, {2, true, true, false},
        {3, true, true, true},    {4, true, true, true},   {7, false, false, false},  // out of range: VeryLow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        Prefs().SetInt(GameController::QualitySettingsKey, c.quality);
        OpenGarage();
        // Looks at the lights numbered 1 to 7 of each set, so one that is left out of its set is
        // noticed.
        for (int i = 1; i <= 7; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(Find("Lights/LowLights/Key" + n).ActiveSelf(), c.low);
            EXPECT_EQ(Find("Lights/MediumLights/Fill" + n).ActiveSelf(), c.medium);
            EXPECT_EQ(Find("Lights/HighLights/Lamp" + n).ActiveSelf(), c.high);
        }
        // The ceiling light belongs to no set: even the lowest quality sees the cars.
        EXPECT_TRUE(Find("Lights/Ceiling").ActiveSelf());
    }
}

TEST_F(Browse, TheMusicPlaysAtTheMusicVolumeAndStartsAgainWhenItEnds) {
    Prefs().SetFloat(GameController::MusicSoundKey, 0.6f);
    OpenGarage();
    auto& music = Get<engine::AudioSource>("Garage");
    ASSERT_TRUE(music.Clip());
    EXPECT_EQ(music.Clip()->Name(), "music_menu");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);

    // The volume is changed before the track stops, so the restart has to come back at 0.1 and not
    // at the 0.6 it began with.
    Prefs().SetFloat(GameController::MusicSoundKey, 0.1f);
    music.Stop();  // as when the track reaches its end
    Frame();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.1f);
}

TEST_F(Browse, TheLockAndTheAbilityRowFollowTheCurrentCar) {
    struct Case {
        int index;
        bool locked, ability;
    };
    const std::vector<Case> cases = {
        {0, false, false},  // Hatchback: always open
        {1, true, false},   // Sedan: not opened yet
        {4, true, false},   // Military6X6
        {5, false, true},   // Fustang
        {6, false, true},   // KnightRider
    };
    OpenGarage();
    for (const Case& c : cases) {
        // The trace counts cars from 1, the table from 0.
        SCOPED_TRACE("car " + std::to_string(c.index + 1));
        GarageController::TargetIndex = c.index;
        Frame();  // the indicators read the car the controller set earlier in the same frame
        EXPECT_EQ(Find("Canvas/LockOverlay").ActiveSelf(), c.locked);
        EXPECT_EQ(Find(Rows + "Ability").ActiveSelf(), c.ability);
        EXPECT_EQ(Find(Rows + "NoAbility").ActiveSelf(), !c.ability);
    }
    // The same car was locked in the table above, so the overlay can only have gone because of
    // this call.
    GameController::OpenCar(Vehicles::Military6X6);
    GarageController::TargetIndex = 4;
    Frame();
    EXPECT_FALSE(Find("Canvas/LockOverlay").ActiveSelf());
}

}  // namespace
}  // namespace test
