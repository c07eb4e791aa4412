#pragma once
// A list of handlers added in code (button clicks, slider changes, pointer entries).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler handler) {
        if (handler) _handlers.push_back(std::move(handler));
    }
    void RemoveAllListeners() { _handlers.clear(); }
    std::size_t ListenerCount() const { return _handlers.size(); }
    const Handler& At(std::size_t i) const { return _handlers[i]; }

    // Handlers added while it runs are called from the next Invoke on. Each handler is copied
    // before the call, so one that adds listeners (and grows the list) stays valid.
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
