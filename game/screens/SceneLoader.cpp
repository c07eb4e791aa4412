/*
 * Load stores a callback and requests the Loader scene; LoaderCallback runs it, which creates a
 * host object in the scene active by then to carry the LoadScene routine.
 */
#include "game/screens/SceneLoader.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

namespace game {

void SceneLoader::UseScenes(engine::SceneManager* scenes) {
    _scenes = scenes;
    // Drops progress and pending work that belonged to the previous manager.
    _asyncOperation.reset();
    _onLoaderCallback = nullptr;
}

void SceneLoader::Load(Scenes scene) {
    if (!_scenes) return;
    _onLoaderCallback = [scene] {
        engine::Scene* current = _scenes->Active();
        if (!current) return;
        engine::SceneObject& host = current->CreateObject("Loader");
        host.AddComponent<LoadingHost>().StartRoutine(LoadScene(scene));
    };
    _scenes->LoadScene(std::string(engine::EnumName(Scenes::Loader)));
}

void SceneLoader::LoaderCallback() {
    if (!_onLoaderCallback) return;
    // Taken out and cleared before the call, so a Load made during the callback is not wiped
    // afterwards.
    auto callback = std::move(_onLoaderCallback);
    _onLoaderCallback = nullptr;
    callback();
}

float SceneLoader::GetProgress() { return _asyncOperation ? _asyncOperation->Progress() : 0.01f; }

engine::Routine SceneLoader::LoadScene(Scenes scene) {
    co_await engine::NextFrame{};
    _asyncOperation = _scenes->LoadSceneAsync(std::string(engine::EnumName(scene)));
    while (!_asyncOperation->IsDone()) co_await engine::NextFrame{};
}

}  // namespace game
