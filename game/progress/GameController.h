#pragma once
// Saved progress, settings and the level/car flow, plus the few values that travel between
// scenes. Static only: nothing is cached, every call reads or writes the preferences store
// at once, so the store stays the one source of truth.

#include <optional>
#include <string_view>

#include "game/common/Enums.h"

namespace engine {
class PrefsStore;
class Input;
class Platform;
}  // namespace engine

#ifndef SCRAPRUN_DEBUG_MODE
#define SCRAPRUN_DEBUG_MODE 0
#endif

namespace game {

class GameController {
public:
    GameController() = delete;

    // Binds the services the rules run on; the app calls it at start-up, each test with fresh
    // objects. The pointers are not owned and must outlive their use. A null store reads as
    // empty and drops writes; a null input makes GetDebugInputs write nothing; a null platform
    // skips applying the quality preset.
    static void UseServices(engine::PrefsStore* prefs, const engine::Input* input,
                            engine::Platform* platform);

    // --- constants and run-time statics (not saved) ---
    static constexpr int TargetFPS = 300;    // frames per second the intro asks for
    static const std::string_view RewardedTestId;      // advert test units, used while DebugMode
    static const std::string_view InterstitialTestId;
    static constexpr int TotalUpgrade = 7;   // top upgrade level of every car and kind; > 0
    // Build switch (-DSCRAPRUN_DEBUG_MODE=ON): shows the settings' debug button and selects
    // the advert test units.
    static constexpr bool DebugMode = SCRAPRUN_DEBUG_MODE != 0;
    static inline int CurrentPlayingLevel = 1;  // 1..4, chosen in the level picker
    static inline int CurrentPlayingCar = 1;    // a Vehicles value, chosen in the garage

    // --- preferences keys written directly by other screens ---
    static constexpr std::string_view LevelValueKey = "LevelValue";
    static constexpr std::string_view MusicSoundKey = "MusicSound";        // float 0..1
    static constexpr std::string_view SfxSoundKey = "SFXSound";            // float 0..1
    static constexpr std::string_view SteeringTypeKey = "SteeringType";    // SteeringTypes name
    static constexpr std::string_view QualitySettingsKey = "QualitySettings";  // int 0..4
    static constexpr std::string_view DetailSettingsKey = "DetailSettings";    // DetailType name
    static constexpr std::string_view CameraTypeKey = "CameraType";        // CameraTypes name
    static constexpr std::string_view FpsCounterKey = "FpsCounter";        // int, not 0: shown
    static constexpr float DefaultVolume = 0.25f;  // 0..1, when a volume was never set

    // --- settings ---
    // 0..1; DefaultVolume when unsaved, not a float, or not finite.
    static float GetMusicVolume();
    static float GetSfxVolume();
    static SteeringTypes GetCurrentSteeringType();  // fallback Wheel
    static void SetSteeringType(SteeringTypes steeringType);
    static QualityTypes GetCurrentQuality();        // saved 1..4, else VeryLow
    // Values outside 1..4 become 0; also applies the preset on the platform at once.
    static void SetQualityLevel(QualityTypes qualityTypes);
    static DetailType GetCurrentDetailLevel();      // fallback Low
    static void SetDetailLevel(DetailType detailType);
    static CameraTypes GetCurrentCamera();          // fallback Tps
    static void ChangeCameraPosition();             // Tps -> Right -> Left -> Tps

    // --- levels ---
    // Highest open level: 1..4, 5 once level 4 is finished; a saved value outside 1..5 is
    // brought into that range.
    static int GetCurrentLevel();
    static bool CanPlay(int level);
    // Records a finish of CurrentPlayingLevel: opens its cars and the next level. Replaying
    // an earlier level changes nothing.
    static void GoNextLevel();
    // Loads CurrentPlayingLevel's scene through the scene loader; nothing outside 1..4.
    static void ReLoadCurrentLevel();

    // --- components ---
    // 0 for a type outside the eight kinds; a negative saved count reads as 0.
    static int ComponentCount(ComponentType type);
    static void SetComponentCount(ComponentType type, int count);
    static int BrakeCount() { return ComponentCount(ComponentType::Brake); }
    static int MotorCount() { return ComponentCount(ComponentType::Motor); }
    static int TurboCount() { return ComponentCount(ComponentType::Turbo); }
    static int AmmoCount() { return ComponentCount(ComponentType::Ammo); }
    static int SuspensionCount() { return ComponentCount(ComponentType::Suspension); }
    static int SteelCount() { return ComponentCount(ComponentType::Steel); }
    static int CapsuleCount() { return ComponentCount(ComponentType::Capsule); }
    static int GasolineCount() { return ComponentCount(ComponentType::Gasoline); }
    static void SetBrakeCount(int v) { SetComponentCount(ComponentType::Brake, v); }
    static void SetMotorCount(int v) { SetComponentCount(ComponentType::Motor, v); }
    static void SetTurboCount(int v) { SetComponentCount(ComponentType::Turbo, v); }
    static void SetAmmoCount(int v) { SetComponentCount(ComponentType::Ammo, v); }
    static void SetSuspensionCount(int v) { SetComponentCount(ComponentType::Suspension, v); }
    static void SetSteelCount(int v) { SetComponentCount(ComponentType::Steel, v); }
    static void SetCapsuleCount(int v) { SetComponentCount(ComponentType::Capsule, v); }
    static void SetGasolineCount(int v) { SetComponentCount(ComponentType::Gasoline, v); }
    // Adds `count` (negative too) to the saved count; no count or 0 stores nothing.
    static void Add(ComponentType type, std::optional<int> count = std::nullopt);

    // --- cars and upgrades ---
    static Vehicles GetCurrentCar();   // CurrentPlayingCar when 2..7, else Hatchback
    static bool CanUseCar();           // the current car is always open or was opened
    static void OpenCar(Vehicles vehicle);
    // The level whose first finish opens `vehicle`; 0 for the cars open from the start.
    static int LevelThatOpens(Vehicles vehicle);
    // The current car's level, 0 when unsaved; a saved value outside 0..TotalUpgrade is brought
    // into that range.
    static int GetCurrentUpgradeLevel(UpgradeType upgradeType);
    // Open car, level below TotalUpgrade and every next-step need covered by the counts.
    static bool CanUpgradeCarLevel(UpgradeType upgradeType);
    // Pays the next step and raises the level by one. Checks nothing: callers ask
    // CanUpgradeCarLevel first (the garage's upgrade button does).
    static void UpgradePartLevel(UpgradeType upgradeType);

    // Keyboard stand-in for the touch controls: writes Vehicle's static inputs.
    static void GetDebugInputs();

    // While one lives, the writes made through here (or the bound store) are saved together
    // when it ends: a killed game keeps all of them or none. Every operation that writes more
    // than one key holds one; they nest.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        engine::PrefsStore* _store;
    };
};

}  // namespace game
