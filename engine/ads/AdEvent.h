#pragma once
// Handlers an advert calls when something happens to it.

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
using AdEvent = Event<Args...>;

}  // namespace engine
