#pragma once
// Music players. MusicController plays the tune of the level being played, one after
// another as levels are finished; its tunes are made on a worker (LazyClip) from the moment
// the level opens, so the load never waits on one and the music may start a moment late; MusicVolumeController keeps any other music source (the
// menus') at the music volume from the moment its scene opens; a source it keeps should be
// authored silent (volume 0), so it cannot sound before. Both follow the volume slider within
// a frame.

#include <vector>

#include "engine/audio/LazyClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class MusicController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "MusicController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    // A level without a tune of its own (too few clips) leaves the source alone entirely;
    // otherwise sets the volume and, once the tune in progress has ended, starts the level's.
    void Frame() override;

    std::vector<engine::LazyClipPtr> audioClips;  // clip i: the music of level i + 1

private:
    // This level's tune, when it has one.
    const engine::LazyClip* Tune() const;
    engine::AudioSource* _audioSource = nullptr;  // on the own object
};

class MusicVolumeController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "MusicVolumeController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void EarlySetup() override;
    void Frame() override;

private:
    engine::AudioSource* _audioSource = nullptr;  // on the own object
};

}  // namespace game
