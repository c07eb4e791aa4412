#pragma once
// A clip that can be asked for without waiting: the first Poll starts making it on a worker of
// its own and answers null until it is made. For music, which may start a moment late, so a
// level's load never waits on a tune it may not play. Scene data names one like any clip;
// the clip assets (RegisterAudioAssets) make each name once, whichever way it is asked for.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

class LazyClip {
public:
    // Makes the clip, or returns null and says why in `error`; runs on any thread.
    using Maker = std::function<AudioClipPtr(std::string& error)>;

    LazyClip(std::string name, Maker make);
    // Waits for a worker still making the clip.
    ~LazyClip();
    LazyClip(const LazyClip&) = delete;
    LazyClip& operator=(const LazyClip&) = delete;

    // One that is made already.
    static std::shared_ptr<const LazyClip> Ready(AudioClipPtr clip);

    const std::string& Name() const { return _name; }
    // The clip once made, else null (also for one that failed); never waits. The first call
    // starts the making (where there are no threads it makes the clip there and then).
    AudioClipPtr Poll() const;
    // The clip, made on this thread if nothing has started it, else once the worker is done.
    // Null on failure, with the reason in `error`.
    AudioClipPtr Wait(std::string& error) const;

private:
    enum class State { Idle, Making, Done };
    void Make() const;  // with the state set to Making by the caller

    std::string _name;
    Maker _make;
    mutable std::mutex _mutex;
    mutable std::condition_variable _done;
    mutable State _state = State::Idle;
    mutable AudioClipPtr _clip;
    mutable std::string _error;
    // Last, and joined by the destructor: a plain thread, as the browser's library has no jthread.
    mutable std::thread _worker;
};

using LazyClipPtr = std::shared_ptr<const LazyClip>;

}  // namespace engine
