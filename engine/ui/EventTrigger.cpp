#include "engine/ui/EventTrigger.h"

namespace engine {

EventTriggerEntry& EventTrigger::Add(PointerEventType type, std::function<void(const PointerEventData&)> handler) {
    EventTriggerEntry& entry = entries.emplace_back();
    entry.eventId = type;
    entry.callback.AddListener(std::move(handler));
    return entry;
}

void EventTrigger::Dispatch(PointerEventType type, const PointerEventData& e) {
    // By index, re-read each time: a handler may append entries, moving the list. Entries
    // added during the event run from the next event on.
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
        if (entries[i].eventId != type) continue;
        for (std::size_t j = 0; j < entries[i].callback.ListenerCount(); ++j) {
            const auto handler = entries[i].callback.At(j);  // a copy outlives a moved list
            handler(e);
            if (i >= entries.size()) return;
        }
    }
}

}  // namespace engine
