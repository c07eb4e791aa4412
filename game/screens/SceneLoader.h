#pragma once
// Every change of screen goes through here: the light "Loader" scene is shown first, and from
// its first frame the target scene is built in the background until it takes over.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace engine {
class AsyncLoad;
class SceneManager;
}  // namespace engine

namespace game {

class SceneLoader {
public:
    SceneLoader() = delete;

    // Runs the background load routine; it has nothing else to do.
    class LoadingHost final : public engine::Behaviour {
    public:
        static constexpr std::string_view StaticTypeName = "LoadingHost";
        std::string_view TypeName() const override { return StaticTypeName; }
    };

    // The app binds its scene manager at start-up; tests bind their own.
    static void UseScenes(engine::SceneManager* scenes);

    // Leaves the current screen for `scene` by way of the loading scene. The latest call
    // before the loading scene's first frame wins.
    static void Load(Scenes scene);
    // Starts the pending load, if any (the loading scene's first frame calls it).
    static void LoaderCallback();
    // Progress of the latest background load, 0.01 before the first one.
    static float GetProgress();
    static bool HasPendingLoad() { return static_cast<bool>(_onLoaderCallback); }

private:
    static engine::Routine LoadScene(Scenes scene);

    static inline std::shared_ptr<const engine::AsyncLoad> _asyncOperation;
    static inline std::function<void()> _onLoaderCallback;
    static inline engine::SceneManager* _scenes = nullptr;
};

}  // namespace game
