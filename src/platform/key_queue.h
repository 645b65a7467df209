// The key transitions of both backends, in the order they were made, in a bounded ring that
// never allocates. Codes are set-1 scan codes (E0 keys at code + 128); 0 is no key.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace platform {

class KeyQueue {
public:
    // Presses are refused once this many transitions wait, so a flood cannot grow it; the
    // releases of keys already down still fit in the room left above it.
    static constexpr int kPressRoom = 96;
    static constexpr int kCapacity = 256 + kPressRoom;

    void Push(uint8_t code, bool down) {
        if (code == 0) return;
        if (down) {
            if (down_[code]) return;  // auto-repeat, or a second press without a release
            if (count_ >= kPressRoom) {
                dropped_[code] = true;  // its release goes with it
                return;
            }
            down_[code] = true;
        } else {
            if (dropped_[code]) {
                dropped_[code] = false;
                return;
            }
            if (!down_[code]) return;  // a release of a key never seen down
            down_[code] = false;
        }
        ring_[(head_ + count_) % kCapacity] = KeyEvent{code, down};
        ++count_;
    }

    // Every key up (the window lost the focus): releases in code order after what waits.
    void ReleaseAll() {
        for (int k = 1; k < 256; ++k) {
            dropped_[k] = false;
            if (down_[k]) Push(static_cast<uint8_t>(k), false);
        }
    }

    // Moves up to max transitions, oldest first, into out; returns how many.
    int Take(KeyEvent* out, int max) {
        int n = 0;
        while (n < max && count_ > 0) {
            out[n++] = ring_[head_];
            head_ = (head_ + 1) % kCapacity;
            --count_;
        }
        return n;
    }

    int Size() const { return count_; }
    bool Down(uint8_t code) const { return down_[code]; }
    void Clear() { *this = KeyQueue{}; }

private:
    KeyEvent ring_[kCapacity] = {};
    int head_ = 0;
    int count_ = 0;
    bool down_[256] = {};     // level after every transition taken in
    bool dropped_[256] = {};  // a refused press whose release is still to come
};

}  // namespace platform
