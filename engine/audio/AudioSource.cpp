/*
 * Connects scene components to the audio device and registers the sound assets. A component keeps
 * its own settings and creates its device source on the first Play or PlayOneShot; from then on
 * its setters write to both. Once a frame the system moves the spatial sources that are sounding,
 * places the listener and then updates the device. Sound names resolve to a LazyClip, and a
 * request for a finished clip waits on that same LazyClip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/LazyClip.h"
#include "engine/audio/SynthCache.h"
#include "engine/audio/WavFile.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {
// Our world is left-handed (x right, y up, z forward); the sound library's is right-handed.
glm::vec3 ToDevice(const glm::vec3& v) { return {v.x, v.y, -v.z}; }
}  // namespace

AudioSource::~AudioSource() { Release(); }

void AudioSource::Reflect(FieldVisitor& f) {
    f.Field("clip", clip);
    f.Field("volume", volume, {.min = 0, .max = 1});
    f.Field("pitch", pitch, {.min = 0.5, .max = 3});
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
    f.Field("spatial", spatial);
    f.Field("minDistance", minDistance, {.unit = "m", .min = 0});
    f.Field("maxDistance", maxDistance, {.unit = "m", .min = 0.01});
}

AudioDevice* AudioSource::Device() const { return GetApp().audio; }

// Creates the device source if there is none or the handle has gone stale, and copies every
// setting to it, since setters called earlier could only store their values in the component. A
// live source is returned untouched.
SourceId AudioSource::Ensure() {
    AudioDevice* d = Device();
    if (!d) return {};
    if (!d->IsAlive(_id)) {
        _id = d->CreateSource();
        d->SetClip(_id, clip);
        d->SetVolume(_id, volume);
        d->SetPitch(_id, pitch);
        d->SetLoop(_id, loop);
        d->SetSpatial(_id, spatial);
        // The device refuses a maximum that does not exceed the minimum, so the minimum is held
        // just below it: 10 and 10 is sent as 9.99 and 10.
        d->SetHearingDistance(_id, std::min(minDistance, maxDistance * 0.999f), maxDistance);
        d->SetPosition(_id, ToDevice(GetTransform().Position()));
    }
    return _id;
}

void AudioSource::Release() {
    // A source only exists once the component is on an object, so the app is reachable.
    if (_id.IsNull()) return;
    if (AudioDevice* d = Device()) d->DestroySource(_id);
    // Clearing the handle makes a second call harmless, as when OnDestroyed is followed by the
    // destructor.
    _id = {};
}

void AudioSource::OnActivated() {
    GetScene().Track(*this);
    // The flag outlasts deactivation, so switching the object off and on again does not replay the
    // sound.
    if (playOnAwake && !_awakeDone) {
        _awakeDone = true;
        Play();
    }
}

// Only ends the per-frame position updates; the device source is kept until Release.
void AudioSource::OnDeactivated() { GetScene().Untrack(*this); }

void AudioSource::OnDestroyed() {
    GetScene().Untrack(*this);
    Release();
}

void AudioListener::OnActivated() { GetScene().Track(*this); }
void AudioListener::OnDeactivated() { GetScene().Untrack(*this); }
void AudioListener::OnDestroyed() { GetScene().Untrack(*this); }

void AudioSource::SetClip(AudioClipPtr c) {
    clip = std::move(c);
    // With no live source the clip is just remembered, and Ensure hands it over later.
    if (AudioDevice* d = Device(); d && d->IsAlive(_id)) d->SetClip(_id, clip);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioDevice* d = Device(); d && d->IsAlive(_id)) d->SetVolume(_id, volume);
}

void AudioSource::SetPitch(float p) {
    pitch = std::clamp(p, SourceSettings::MinPitch, SourceSettings::MaxPitch);
    if (AudioDevice* d = Device(); d && d->IsAlive(_id)) d->SetPitch(_id, pitch);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    if (AudioDevice* d = Device(); d && d->IsAlive(_id)) d->SetLoop(_id, loop);
}

void AudioSource::SetMaxDistance(float metres) {
    maxDistance = std::max(metres, 0.01f);
    if (AudioDevice* d = Device(); d && d->IsAlive(_id))
        d->SetHearingDistance(_id, std::min(minDistance, maxDistance * 0.999f), maxDistance);
}

void AudioSource::PlaceOn(AudioDevice& d) {
    if (spatial) d.SetPosition(_id, ToDevice(GetTransform().Position()));
}

void AudioSource::Play() {
    if (!clip) return;
    if (AudioDevice* d = Device()) {
        Ensure();
        PlaceOn(*d);  // a silent source is not followed, so it may stand where it last sounded
        d->Play(_id);
    }
}

void AudioSource::Stop() {
    if (AudioDevice* d = Device(); d && d->IsAlive(_id)) d->Stop(_id);
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* d = GetApp().audio;
    return d && d->IsAlive(_id) && d->IsPlaying(_id);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    if (AudioDevice* d = Device()) {
        Ensure();
        PlaceOn(*d);
        d->PlayOneShot(_id, c, volumeScale);
    }
}

// Called each frame for tracked sources. One that is silent is skipped, because Play and
// PlayOneShot place it again before it sounds.
void AudioSource::SyncPosition() {
    if (!spatial) return;
    if (AudioDevice* d = Device(); d && d->IsPlaying(_id)) PlaceOn(*d);
}

void AudioSystem::AfterFrame() {
    AudioDevice* device = _scene.GetApp().audio;
    if (!device) return;
    if (device->Audible())
        for (AudioSource* s : _scene.Tracked<AudioSource>()) s->SyncPosition();
    // The first listener in scene order hears; there is rarely more than one.
    const AudioListener* listener = nullptr;
    for (const AudioListener* l : _scene.Tracked<AudioListener>())
        if (!listener || _scene.Precedes(*l, *listener)) listener = l;
    // With no listener active, the device keeps the last position it was given.
    if (listener) {
        const Transform& t = listener->GetTransform();
        device->SetListener(ToDevice(t.Position()), ToDevice(t.Forward()), ToDevice(t.Up()));
    }
    // Comes after the sources and listener are placed and before Update, so voices are polled in
    // this frame's pause state.
    device->SetSuspended(_scene.GetApp().time.suspended);
    device->Update(_scene.GetApp().time.deltaTime);
}

namespace {
// Nothing reads an asset's samples back: once OpenAL has them, ours go.
AudioClipPtr Droppable(AudioClipPtr clip) {
    // The flag has to be set here, before the clip is handed out and shared. A null clip from a
    // failed load passes through.
    if (clip) clip->AllowDropOnceUploaded();
    return clip;
}
}  // namespace

void RegisterAudioAssets(AssetLibrary& assets, const std::string& cacheDir) {
    const std::string root = assets.Root();
    // Every clip is made through its LazyClip, so a name is made once whether scene data asks
    // for the clip (and waits) or for the LazyClip (and polls).
    assets.Register<LazyClip>("sound clip", [root, cacheDir](const std::string& name, std::string& error) -> LazyClipPtr {
        // The catalogue is asked first, so its names win over a .wav file of the same name.
        if (synth::InCatalogue(name))
            return std::make_shared<LazyClip>(
                name, [name, cacheDir](std::string&) { return Droppable(synth::MakeCached(name, {}, cacheDir)); });
        // Keeps names inside the sounds folder: "../music" is refused, and so is any other name
        // with two dots in a row.
        if (name.find("..") != std::string::npos) {
            error = "\"" + name + "\" is not a sound clip name";
            return nullptr;
        }
        const std::string path = root + "/sounds/" + name + ".wav";
        // Captures copies of the strings, because the LazyClip may run this long after the
        // registration callback has returned.
        const auto load = [name, path](std::string& why) {
            WavLoadResult r = LoadWavFile(path);
            if (!r.clip) why = r.error.empty() ? "no sound clip named \"" + name + "\"" : r.error;
            return Droppable(std::move(r.clip));
        };
        // A missing file is refused now, where the scene names it, not when it is first played.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            // Run only for its error text; the result is dropped, and null tells the library that
            // the name failed.
            load(error);
            return nullptr;
        }
        return std::make_shared<LazyClip>(name, load);
    });
    // Blocks until the clip is made. If the name itself was refused, the error from the LazyClip
    // lookup is what the caller gets.
    assets.Register<AudioClip>("sound clip", [&assets](const std::string& name, std::string& error) -> AudioClipPtr {
        const LazyClipPtr lazy = assets.Get<LazyClip>(name, error);
        return lazy ? lazy->Wait(error) : nullptr;
    });
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

void AddAudioSystem(SceneSystemFactory& systems) {
    systems.Add([](Scene& scene) { return std::make_unique<AudioSystem>(scene); });
}

}  // namespace engine
