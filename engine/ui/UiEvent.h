#pragma once
// Handlers of button clicks, slider changes and pointer entries.

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
using UiEvent = Event<Args...>;

}  // namespace engine
