/*
 * Lists the game's component types for the scene registry and adds the game's one scene preparer.
 * Both functions only fill the object they are given and keep no state, so they belong in
 * start-up, before scenes that use these types are loaded.
 */
#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/controls/CanvasController.h"
#include "game/controls/CarReadouts.h"
#include "game/controls/DesktopControls.h"
#include "game/controls/DrivingButtons.h"
#include "game/controls/FrameCounter.h"
#include "game/controls/MenuButton.h"
#include "game/controls/MenuButtons.h"
#include "game/controls/RunSummary.h"
#include "game/controls/ShowComponent.h"
#include "game/controls/SkillButton.h"
#include "game/controls/Steering.h"
#include "game/enemies/Alien.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Robot.h"
#include "game/enemies/TimedDestroy.h"
#include "game/enemies/Zombie.h"
#include "game/garage/GarageButtons.h"
#include "game/garage/GarageController.h"
#include "game/garage/GarageIndicators.h"
#include "game/garage/NeedsPanel.h"
#include "game/level/EndLevelAnimation.h"
#include "game/level/FuelCan.h"
#include "game/level/GameComponent.h"
#include "game/level/LevelEnd.h"
#include "game/level/RewardedButtons.h"
#include "game/screens/About.h"
#include "game/screens/Delete.h"
#include "game/screens/DetailController.h"
#include "game/screens/IntroAnimator.h"
#include "game/screens/LevelButton.h"
#include "game/screens/Loading.h"
#include "game/screens/MusicControllers.h"
#include "game/screens/NavigationButtons.h"
#include "game/screens/OptionButtons.h"
#include "game/screens/SceneLoader.h"
#include "game/screens/URLRedirect.h"
#include "game/screens/VolumeSliders.h"
#include "game/vehicle/Gun.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleController.h"
#include "game/vehicle/WheelController.h"
#include "game/vehicle/WorldBounds.h"

namespace game {

// Register gets a type and no name, so the scene-file name is not chosen here, and each class
// needs its full definition included above. Each type appears once, and none of them repeats an
// entry of RegisterUiComponents; a new behaviour needs both its include and a line here.
void RegisterGameComponents(engine::ComponentRegistry& r) {
    // Qualified because the type is nested in SceneLoader, which has no entry of its own.
    r.Register<SceneLoader::LoadingHost>();
    r.Register<Loading>();
    r.Register<IntroAnimator>();
    r.Register<About>();
    r.Register<PlayButton>();
    r.Register<SettingsButton>();
    r.Register<AboutButton>();
    r.Register<BackToLevelPicker>();
    r.Register<BackButton>();
    r.Register<URLRedirect>();
    r.Register<LevelButton>();
    r.Register<QualityButton>();
    r.Register<DetailButton>();
    r.Register<SteeringButton>();
    // MusicSoundController, MusicController and MusicVolumeController are three separate types
    // despite their close names, so none can stand in for another.
    r.Register<MusicSoundController>();
    r.Register<SFXSoundController>();
    r.Register<MusicController>();
    r.Register<MusicVolumeController>();
    r.Register<DetailController>();
    r.Register<Delete>();
    r.Register<Vehicle>();
    r.Register<VehicleController>();
    r.Register<WorldBounds>();
    r.Register<WheelController>();
    r.Register<Gun>();
    r.Register<Zombie>();
    r.Register<Alien>();
    r.Register<Robot>();
    r.Register<Bullet>();
    r.Register<TimedDestroy>();
    r.Register<Steering>();
    r.Register<GasButton>();
    r.Register<BrakeButton>();
    r.Register<BoostButton>();
    r.Register<LeftButton>();
    r.Register<RightButton>();
    // LeftRotate and RightRotate are registered besides LeftButton and RightButton; they are types
    // of their own, not aliases.
    r.Register<LeftRotate>();
    r.Register<RightRotate>();
    r.Register<MenuButton>();
    r.Register<SkillButton>();
    r.Register<CloseButton>();
    r.Register<CameraButton>();
    r.Register<FPSButton>();
    r.Register<HomeButton>();
    r.Register<RestartButton>();
    r.Register<CanvasController>();
    r.Register<SpeedShow>();
    r.Register<DistanceShow>();
    r.Register<FuelShow>();
    r.Register<BoostShow>();
    r.Register<HealthShow>();
    r.Register<ShowComponent>();
    r.Register<PartsShow>();
    r.Register<RunSummary>();
    r.Register<FPS>();
    r.Register<FPSCounter>();
    r.Register<DesktopControls>();
    r.Register<FuelCan>();
    r.Register<GameComponent>();
    r.Register<LevelEnd>();
    r.Register<EndLevelAnimation>();
    // The advert placements RewardedDoubleComponent and RewardedGoTo10 are shared objects made
    // through Create(), not scene components, so they are not listed.
    r.Register<DoubleGameComponentButton>();
    r.Register<GoTo10>();
    r.Register<GarageController>();
    r.Register<LeftAndRightButton>();
    r.Register<PlayGameButton>();
    r.Register<NeedsPanelMain>();
    r.Register<NeedsPanelClose>();
    r.Register<UpgradePartButton>();
    r.Register<MainPanel>();
    // CarLock and Lock are distinct types, and a scene may name either.
    r.Register<CarLock>();
    r.Register<Lock>();
    r.Register<CarNameText>();
}

void AddGamePreparers(engine::SceneSystemFactory& systems) {
    // Passes the function itself, not its result, so it can be called to make a job for a scene
    // build, as with the lambda in AddUiFontPreparer. It needs no DetailController object,
    // although that class is also registered as a component above. This preparer runs in the
    // Content stage, while the UI fonts use Derived.
    systems.AddPreparer(engine::PrepareStage::Content, &DetailController::MakePrepareJob);
}

}  // namespace game
