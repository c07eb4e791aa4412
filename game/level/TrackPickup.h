#pragma once
// What the pickups on the track share: the object's own sound source, found at creation, and
// the collection sound played on it at the effects volume.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class TrackPickup : public engine::Behaviour {
public:
    void Create() override;

    // Scene data.
    engine::AudioClipPtr clip;   // played on collection

protected:
    engine::AudioSource* Sound() const { return _audioSource; }
    // Plays `clip` once on Sound(), which must be there.
    void PlayClip();

private:
    engine::AudioSource* _audioSource = nullptr;  // on this object, may be absent
};

}  // namespace game
