#include "platform/pause.h"

#include "platform/platform.h"

namespace common {

void Pause(int32_t ms) {
    if (ms <= 0) return;
    const uint32_t t0 = platform::TickCount();
    // Unsigned difference: a wrap of the counter cannot stop the wait from ending.
    while (platform::TickCount() - t0 < static_cast<uint32_t>(ms)) {
        platform::WakeBy(t0 + static_cast<uint32_t>(ms));
        platform::PumpMessages();
    }
}

}  // namespace common
