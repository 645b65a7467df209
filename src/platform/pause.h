// A wait that keeps the window served: it lives beside the pump it turns.
#pragma once

#include <cstdint>

namespace common {
// Waits until ms milliseconds have passed on the tick counter, serving the window's queue
// all the while; returns at once for ms <= 0. Wrap-around safe.
void Pause(int32_t ms);
}  // namespace common
