/*
 * Turns raw preferences into the game's rules: getters bring whatever they find into a valid range
 * or fall back to a default, and setters write straight through. The bound services sit in one
 * file-level struct, which has to be filled before a call can reach the store. Enum names double
 * as keys and as saved values, so renaming an enumerator orphans what was saved under the old
 * name. An upgrade passes through Covers, which weighs the counts against the cost, then through
 * Spend and a level write inside one SaveBatch.
 */
#include "game/progress/GameController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ads/AdUnitIds.h"
#include "game/progress/Upgrade.h"
#include "game/vehicle/Vehicle.h"

namespace game {

// The advert test units live with the other unit ids.
const std::string_view GameController::RewardedTestId = AdUnitIds::RewardedTest;
const std::string_view GameController::InterstitialTestId = AdUnitIds::InterstitialTest;

namespace {

struct Services {
    engine::PrefsStore* prefs = nullptr;
    const engine::Input* input = nullptr;
    engine::Platform* platform = nullptr;
};
// Initialised at compile time, so a call made during another file's static initialisation finds
// null services instead of an unset struct.
constinit Services gServices{};

// Without a bound store everything reads as missing and writes are dropped, so a scene run
// outside the app (tools, tests that skip the store) behaves like a fresh install.
int ReadInt(std::string_view key) { return gServices.prefs ? gServices.prefs->GetInt(key) : 0; }
std::string ReadString(std::string_view key) {
    return gServices.prefs ? gServices.prefs->GetString(key) : std::string{};
}
void WriteInt(std::string_view key, int value) {
    if (gServices.prefs) gServices.prefs->SetInt(key, value);
}
void WriteString(std::string_view key, std::string_view value) {
    if (gServices.prefs) gServices.prefs->SetString(key, value);
}

// A saved volume that is not a finite float reads as never set.
float ReadVolume(std::string_view key) {
    // NaN marks a missing value because every number from 0 to 1 is a real setting, including 0
    // for silence.
    const float saved = gServices.prefs
                            ? gServices.prefs->GetFloat(key, std::numeric_limits<float>::quiet_NaN())
                            : std::numeric_limits<float>::quiet_NaN();
    // The finite test comes first because clamping a NaN gives NaN back. A finite value out of
    // range is clamped, not replaced: 1.7 reads as 1, while infinity reads as 0.25.
    return std::isfinite(saved) ? std::clamp(saved, 0.0f, 1.0f) : GameController::DefaultVolume;
}

template <engine::DescribedEnum E>
E ReadByName(std::string_view key, E fallback) {
    return engine::ParseEnum<E>(ReadString(key)).value_or(fallback);
}

// Saved counts and levels can be anything a damaged store holds; saturate instead of
// overflowing.
int SaturatingSum(int a, std::int64_t b) {
    // The sum is taken in 64 bits, where two int-sized operands cannot overflow: 2147483647 + 1 is
    // formed exactly and then clamped back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Tests the number alone, so Brake must stay the lowest and Ammo the highest component value; a
// kind placed outside that span would never be counted or saved.
bool IsComponent(ComponentType type) {
    const int v = static_cast<int>(type);
    return v >= static_cast<int>(ComponentType::Brake) &&
           v <= static_cast<int>(ComponentType::Ammo);
}

// "<car>_<upgrade>", e.g. "Military6X6_Durability", built without allocating: the garage
// and the car set-up read levels often.
class UpgradeKey {
public:
    UpgradeKey(Vehicles car, UpgradeType upgrade) {
        Append(engine::EnumName(car));
        Append("_");
        Append(engine::EnumName(upgrade));
    }
    // The view points into this object's buffer, so the key must outlive it. A temporary passed
    // straight to ReadInt or WriteInt lives until that call returns.
    operator std::string_view() const { return {_text.data(), _length}; }

private:
    void Append(std::string_view part) {
        // Text beyond the 48 characters is cut off rather than written past the buffer.
        // "Military6X6_Durability" takes 22; names long enough to be cut could make two upgrades
        // share a key.
        const std::size_t n = std::min(part.size(), _text.size() - _length);
        std::copy_n(part.data(), n, _text.data() + _length);
        _length += n;
    }
    std::array<char, 48> _text{};
    std::size_t _length = 0;
};

// Having exactly the needed count is enough. The checks stop at the first one that fails, so the
// store is read no further than necessary.
bool Covers(const Upgrade& cost, UpgradeType upgradeType) {
    return GameController::AmmoCount() >= cost.AmmoNeed() &&
           GameController::BrakeCount() >= cost.BrakeNeed() &&
           GameController::CapsuleCount() >= cost.CapsuleNeed() &&
           GameController::SuspensionCount() >= cost.SuspensionNeed() &&
           GameController::MotorCount() >= cost.MotorNeed() &&
           GameController::TurboCount() >= cost.TurboNeed() &&
           GameController::SteelCount() >= cost.SteelNeed() &&
           GameController::GasolineCount() >= cost.GasolineNeed() &&
           GameController::CanUseCar() &&
           GameController::GetCurrentUpgradeLevel(upgradeType) < GameController::TotalUpgrade;
}

void Spend(ComponentType type, int need) {
    // The need is widened before it is negated, so even the lowest int has a valid opposite.
    // Nothing stops the result at zero: 2 saved with a need of 5 stores -3, which is why the
    // counts must be checked beforehand.
    const int left = SaturatingSum(GameController::ComponentCount(type), -std::int64_t{need});
    GameController::SetComponentCount(type, left);
}

}  // namespace

void GameController::UseServices(engine::PrefsStore* prefs, const engine::Input* input,
                                 engine::Platform* platform) {
    gServices = Services{prefs, input, platform};
}

// --- settings ---

float GameController::GetMusicVolume() { return ReadVolume(MusicSoundKey); }

float GameController::GetSfxVolume() { return ReadVolume(SfxSoundKey); }

SteeringTypes GameController::GetCurrentSteeringType() {
    return ReadByName(SteeringTypeKey, SteeringTypes::Wheel);
}

void GameController::SetSteeringType(SteeringTypes steeringType) {
    WriteString(SteeringTypeKey, engine::EnumName(steeringType));
}

QualityTypes GameController::GetCurrentQuality() {
    const int saved = ReadInt(QualitySettingsKey);
    // The range is checked before the cast, so a damaged number never turns into a quality value
    // that other code would compare against.
    return saved >= 1 && saved <= 4 ? static_cast<QualityTypes>(saved) : QualityTypes::VeryLow;
}

void GameController::SetQualityLevel(QualityTypes qualityTypes) {
    int level = static_cast<int>(qualityTypes);
    if (level < 1 || level > 4) level = 0;
    WriteInt(QualitySettingsKey, level);
    if (gServices.platform) gServices.platform->SetQualityLevel(level);
}

DetailType GameController::GetCurrentDetailLevel() {
    return ReadByName(DetailSettingsKey, DetailType::Low);
}

void GameController::SetDetailLevel(DetailType detailType) {
    WriteString(DetailSettingsKey, engine::EnumName(detailType));
}

CameraTypes GameController::GetCurrentCamera() {
    return ReadByName(CameraTypeKey, CameraTypes::Tps);
}

void GameController::ChangeCameraPosition() {
    // With nothing saved the current camera reads as Tps, so the first change goes to Right.
    CameraTypes next = CameraTypes::Tps;
    switch (GetCurrentCamera()) {
        case CameraTypes::Tps: next = CameraTypes::Right; break;
        case CameraTypes::Right: next = CameraTypes::Left; break;
        case CameraTypes::Left: next = CameraTypes::Tps; break;
    }
    WriteString(CameraTypeKey, engine::EnumName(next));
}

// --- levels ---

int GameController::GetCurrentLevel() {
    return std::clamp(ReadInt(LevelValueKey), 1, 5);   // 0, never saved, is 1 too
}

bool GameController::CanPlay(int level) { return level <= GetCurrentLevel(); }

// One level may open several cars, as 3 does, and level 4 opens none; GoNextLevel therefore asks
// about every car instead of looking up one.
int GameController::LevelThatOpens(Vehicles vehicle) {
    switch (vehicle) {
        case Vehicles::Sedan: return 1;
        case Vehicles::Pickup: return 2;
        case Vehicles::Bugee:
        case Vehicles::Military6X6: return 3;
        default: return 0;
    }
}

void GameController::GoNextLevel() {
    const int finished = CurrentPlayingLevel;
    // Progress moves only from the highest open level. Finishing 3 while 3 is the highest opens
    // Bugee and Military6X6 and saves 4; finishing 3 again stops here. After level 4 the saved
    // value is 5, which no playable level matches.
    if (finished != GetCurrentLevel()) return;
    SaveBatch batch;   // the cars open with the level, never one without the other
    // Walks the numeric values, so the cars must stay contiguous from Hatchback to KnightRider.
    // The 0 returned for cars open from the start cannot match, since the finished level is at
    // least 1 here.
    for (int car = static_cast<int>(Vehicles::Hatchback); car <= static_cast<int>(Vehicles::KnightRider); ++car)
        if (LevelThatOpens(static_cast<Vehicles>(car)) == finished) OpenCar(static_cast<Vehicles>(car));
    WriteInt(LevelValueKey, SaturatingSum(finished, 1));
}

// ReLoadCurrentLevel lives in GameControllerSceneFlow.cpp, beside the scene loader.

// --- components ---

int GameController::ComponentCount(ComponentType type) {
    return IsComponent(type) ? std::max(0, ReadInt(engine::EnumName(type))) : 0;
}

void GameController::SetComponentCount(ComponentType type, int count) {
    if (IsComponent(type)) WriteInt(engine::EnumName(type), count);
}

void GameController::Add(ComponentType type, std::optional<int> count) {
    if (!IsComponent(type)) return;
    // Starting from ComponentCount repairs a negative saved count: -4 reads as 0, so adding 1
    // stores 1 and not -3.
    const int saved = ComponentCount(type);
    if (!count || *count == 0) return;
    SetComponentCount(type, SaturatingSum(saved, *count));
}

// --- cars and upgrades ---

Vehicles GameController::GetCurrentCar() {
    const int car = CurrentPlayingCar;
    return car >= 2 && car <= 7 ? static_cast<Vehicles>(car) : Vehicles::Hatchback;
}

bool GameController::CanUseCar() {
    const Vehicles car = GetCurrentCar();
    // The three cars named here never consult the store. The rest need a saved value above 0 under
    // their own name, which is what OpenCar writes.
    switch (car) {
        case Vehicles::Hatchback:
        case Vehicles::Fustang:
        case Vehicles::KnightRider: return true;
        default: return ReadInt(engine::EnumName(car)) > 0;
    }
}

void GameController::OpenCar(Vehicles vehicle) {
    // A value without a name is dropped, so no entry is written under an empty key.
    const std::string_view name = engine::EnumName(vehicle);
    if (!name.empty()) WriteInt(name, 1);
}

int GameController::GetCurrentUpgradeLevel(UpgradeType upgradeType) {
    // Unnamed kinds would all build the same key, the car's name and a bare underscore, so they
    // are turned away before the lookup.
    if (engine::EnumName(upgradeType).empty()) return 0;
    return std::clamp(ReadInt(UpgradeKey(GetCurrentCar(), upgradeType)), 0, TotalUpgrade);
}

bool GameController::CanUpgradeCarLevel(UpgradeType upgradeType) {
    return Covers(Upgrade::GetUpgradeData(upgradeType), upgradeType);
}

void GameController::UpgradePartLevel(UpgradeType upgradeType) {
    // The cost is taken once, before the level moves: it is the price of this step.
    const Upgrade cost = Upgrade::GetUpgradeData(upgradeType);
    // Payment and level are saved together: a kill between them would lose the components.
    SaveBatch batch;
    Spend(ComponentType::Ammo, cost.AmmoNeed());
    Spend(ComponentType::Brake, cost.BrakeNeed());
    Spend(ComponentType::Capsule, cost.CapsuleNeed());
    Spend(ComponentType::Gasoline, cost.GasolineNeed());
    Spend(ComponentType::Motor, cost.MotorNeed());
    Spend(ComponentType::Steel, cost.SteelNeed());
    Spend(ComponentType::Suspension, cost.SuspensionNeed());
    Spend(ComponentType::Turbo, cost.TurboNeed());
    // The level is read again and raised without a cap, so the caller's check has to hold: level 3
    // becomes 4.
    WriteInt(UpgradeKey(GetCurrentCar(), upgradeType), GetCurrentUpgradeLevel(upgradeType) + 1);
}

// Remembers the store the batch began on, so the destructor ends it there even if UseServices
// binds another in between.
GameController::SaveBatch::SaveBatch() : _store(gServices.prefs) {
    if (_store) _store->BeginBatch();
}

GameController::SaveBatch::~SaveBatch() {
    if (_store) _store->EndBatch();
}

// Overwrites all four inputs on each call: with the vertical axis at 0 both Gas and Brake become
// false, whatever the touch controls had set. The axis has one sign, so the two are never set
// together here.
void GameController::GetDebugInputs() {
    const engine::Input* input = gServices.input;
    if (!input) return;
    const float vertical = input->GetAxis("Vertical");
    Vehicle::Gas = vertical > 0.0f;
    Vehicle::Brake = vertical < 0.0f;
    Vehicle::HorizontalInput = input->GetAxis("Horizontal");
    Vehicle::BoostParam = input->GetKey(engine::Key::Space);
}

}  // namespace game
