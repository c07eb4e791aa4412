#pragma once
// Routes its object's pointer events to handlers added in code, by event type:
//
//     auto& trigger = *obj.GetComponent<EventTrigger>();
//     trigger.Add(PointerEventType::Drag, [this](const PointerEventData& e) { DragEvent(e); });

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct EventTriggerEntry {
    PointerEventType eventId = PointerEventType::PointerClick;
    UiEvent<const PointerEventData&> callback;
};

class EventTrigger final : public Behaviour, public PointerHandler {
public:
    static constexpr std::string_view StaticTypeName = "EventTrigger";
    std::string_view TypeName() const override { return StaticTypeName; }

    // Run in list order for each event; several entries may share a type.
    std::vector<EventTriggerEntry> entries;

    // Appends an entry with one handler and returns it.
    EventTriggerEntry& Add(PointerEventType type, std::function<void(const PointerEventData&)> handler);

    void OnPointerDown(const PointerEventData& e) override { Dispatch(PointerEventType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Dispatch(PointerEventType::PointerUp, e); }
    void OnDrag(const PointerEventData& e) override { Dispatch(PointerEventType::Drag, e); }
    void OnPointerClick(const PointerEventData& e) override { Dispatch(PointerEventType::PointerClick, e); }

private:
    void Dispatch(PointerEventType type, const PointerEventData& e);
};

}  // namespace engine
