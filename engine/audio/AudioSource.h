#pragma once
// Sound on a scene object: a source with a clip, volume, pitch and hearing distance that
// follows the object, and the listener (usually on the camera). Headless runs use the null
// device, whose "is playing" lasts a clip's length in game time.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class AssetLibrary;
class AudioDevice;
class ComponentRegistry;
class SceneSystemFactory;

class AudioSource final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "AudioSource";
    std::string_view TypeName() const override { return StaticTypeName; }
    ~AudioSource() override;
    void Reflect(FieldVisitor& f) override;

    // Scene data; changes made in code go through the setters so the device hears of them.
    AudioClipPtr clip;
    float volume = 1.0f;       // [0, 1]
    float pitch = 1.0f;        // [0.5, 3]
    bool loop = false;
    bool playOnAwake = false;  // start playing when the object first becomes active
    bool spatial = true;       // false: heard the same everywhere (music, interface)
    float minDistance = 1.0f;  // m: full volume up to here
    float maxDistance = 50.0f; // m: silent from here (the hearing distance)

    const AudioClipPtr& Clip() const { return clip; }
    void SetClip(AudioClipPtr c);
    float Volume() const { return volume; }
    void SetVolume(float v);
    float Pitch() const { return pitch; }
    void SetPitch(float p);
    void SetLoop(bool l);
    void SetMaxDistance(float metres);

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays `c` once at volume × volumeScale, overlapping whatever else this source plays.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);

    // Called by the audio system each frame: keeps the device's source at the object while it
    // plays (Play and PlayOneShot place it first).
    void SyncPosition();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    AudioDevice* Device() const;
    SourceId Ensure();
    void PlaceOn(AudioDevice& d);
    void Release();
    SourceId _id;
    bool _awakeDone = false;
};

class AudioListener final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "AudioListener";
    std::string_view TypeName() const override { return StaticTypeName; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
};

// Once a frame: moves sources with their objects, places the listener and advances the
// device by the game's frame time.
class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : _scene(scene) {}
    void AfterFrame() override;

private:
    Scene& _scene;
};

// Clip assets: a synthesised clip by its name (see Synth.h), else assets/sounds/<name>.wav.
// Synthesised ones are kept in `cacheDir` between runs (SynthCache.h); empty: made each run.
// Each name is also a LazyClip asset, for a clip asked for without waiting (LazyClip.h).
void RegisterAudioAssets(AssetLibrary& assets, const std::string& cacheDir = {});
void RegisterAudioComponents(ComponentRegistry& registry);
void AddAudioSystem(SceneSystemFactory& systems);

}  // namespace engine
