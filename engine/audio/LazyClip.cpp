/*
 * Makes a clip at most once, on a worker or on the calling thread, and hands the result to whoever
 * asks. Poll and Wait both move the state from Idle to Making under the mutex, so only the first
 * caller runs Make. Make then publishes clip, error and Done together and wakes the waiters.
 */
#include "engine/audio/LazyClip.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HasWorkers = false;  // a page without cross-origin isolation gets no threads
#else
constexpr bool HasWorkers = true;
#endif
}  // namespace

LazyClip::LazyClip(std::string name, Maker make) : _name(std::move(name)), _make(std::move(make)) {}

LazyClip::~LazyClip() {
    if (_worker.joinable()) _worker.join();
}

std::shared_ptr<const LazyClip> LazyClip::Ready(AudioClipPtr clip) {
    const std::string name = clip ? clip->Name() : std::string();
    // The null maker is never called, because the state is Done before anyone else sees the
    // object.
    auto lazy = std::make_shared<LazyClip>(name, nullptr);
    lazy->_clip = std::move(clip);
    lazy->_state = State::Done;
    return lazy;
}

void LazyClip::Make() const {
    std::string error;
    AudioClipPtr clip;
    try {
        clip = _make(error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!clip && error.empty()) error = "no sound clip named \"" + _name + "\"";
    {
        std::lock_guard lock(_mutex);
        _clip = std::move(clip);
        _error = std::move(error);
        _state = State::Done;
    }
    _done.notify_all();
}

AudioClipPtr LazyClip::Poll() const {
    std::unique_lock lock(_mutex);
    if (_state == State::Idle) {
        _state = State::Making;
        if (!HasWorkers) {
            // Make locks the same mutex to publish its result, so holding it here would deadlock.
            lock.unlock();
            Make();
            lock.lock();
        } else {
            _worker = std::thread([this] { Make(); });
        }
    }
    return _state == State::Done ? _clip : nullptr;
}

AudioClipPtr LazyClip::Wait(std::string& error) const {
    std::unique_lock lock(_mutex);
    if (_state == State::Idle) {
        _state = State::Making;
        lock.unlock();
        Make();
        lock.lock();
    }
    // Passes at once when this thread has just made the clip.
    _done.wait(lock, [this] { return _state == State::Done; });
    if (!_clip) error = _error;
    return _clip;
}

}  // namespace engine
