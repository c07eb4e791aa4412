#include "engine/core/Routine.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws is a programming error in game code; fail loudly.
    std::terminate();
}

bool Routine::Ready(double now, bool frameAdvanced) const {
    if (Done()) return false;
    const promise_type& p = _handle.promise();
    switch (p.wait) {
        case promise_type::Wait::None: return true;
        case promise_type::Wait::Frame: return frameAdvanced;
        case promise_type::Wait::Seconds: return frameAdvanced && now >= p.resumeAt;
        case promise_type::Wait::Until: return frameAdvanced && p.condition && p.condition();
    }
    return false;
}

}  // namespace engine
