#pragma once
// A list of handlers added in code: button clicks, slider changes, pointer entries, advert
// events.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler handler) {
        if (handler) _handlers.push_back(std::move(handler));
    }
    void RemoveAllListeners() { _handlers.clear(); }
    std::size_t ListenerCount() const { return _handlers.size(); }
    const Handler& At(std::size_t i) const { return _handlers[i]; }

    // A handler may add handlers (called from the next Invoke on) or clear the list (the rest
    // are skipped). Each is copied before its call, so either leaves it valid.
    void Invoke(Args... args) const {
        const std::size_t n = _handlers.size();
        for (std::size_t i = 0; i < n && i < _handlers.size(); ++i) {
            const Handler handler = _handlers[i];
            handler(args...);
        }
    }

private:
    std::vector<Handler> _handlers;
};

}  // namespace engine
