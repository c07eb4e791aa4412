/*
 * Each listener hands a target to SceneLoader::Load and returns; PlayButton and BackToLevelPicker
 * share one target, while BackButton takes its own from the field that Reflect declares as
 * required.
 */
#include "game/screens/NavigationButtons.h"

#include "engine/scene/Reflect.h"
#include "game/screens/SceneLoader.h"

namespace game {

void PlayButton::ButtonListener() { SceneLoader::Load(Scenes::LevelPicker); }

void SettingsButton::ButtonListener() { SceneLoader::Load(Scenes::Settings); }

void AboutButton::ButtonListener() { SceneLoader::Load(Scenes::About); }

void BackToLevelPicker::ButtonListener() { SceneLoader::Load(Scenes::LevelPicker); }

void BackButton::Reflect(engine::FieldVisitor& f) { f.Field("back", back, {.required = true}); }

void BackButton::ButtonListener() { SceneLoader::Load(back); }

}  // namespace game
