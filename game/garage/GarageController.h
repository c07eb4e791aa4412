#pragma once
// The garage itself: keeps the browsed car as the current car, plays the garage music,
// points the camera rig at the browsed car and shows the light sets the saved quality allows.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class VirtualCamera;
}  // namespace engine

namespace game {

class GarageController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "GarageController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    // Index of the browsed car (its Vehicles value minus 1). Never saved, so the garage reopens
    // on the last car browsed while the app runs; the browse buttons may push it one past
    // either end, and the next frame wraps it.
    static inline int TargetIndex = 0;

    std::vector<engine::ObjectRef> cameraPositions;  // element i: where the camera stands for car i
    std::vector<engine::ObjectRef> cars;             // element i: the model of Vehicles value i + 1
    engine::AudioClipPtr clip;                       // the garage music, restarted whenever it ends
    std::vector<engine::ObjectRef> mediumLights;     // shown from Medium quality up
    std::vector<engine::ObjectRef> highLights;       // shown from High quality up
    std::vector<engine::ObjectRef> lowLights;        // shown from Low quality up

private:
    engine::AudioSource* _audioSource = nullptr;        // on the own object; none: no music
    engine::Ref<engine::VirtualCamera> _virtualCamera;  // the scene's one; none: no camera moves
};

}  // namespace game
