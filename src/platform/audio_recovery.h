// What both backends do while the audio output is gone (a USB headset unplugged): the
// mixer's time keeps moving, silently, so that every wait on a sound ends when the sound
// would have, and the default output is tried again every second.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

class AudioRecovery {
public:
    static constexpr uint32_t kRetryMs = 1000;

    // The output went away at now; pull is the mixer it pulled.
    void Lost(uint32_t now, AudioPull pull) {
        lost_ = true;
        pull_ = pull;
        last_ = now;
        nextTry_ = now + kRetryMs;
        remainder_ = 0;
    }
    bool IsLost() const { return lost_; }
    void Reopened() { lost_ = false; }

    // Plays the time since the last call into nothing; true when a reopening is due.
    bool Tick(uint32_t now) {
        if (!lost_) return false;
        uint32_t ms = now - last_;
        last_ = now;
        if (ms > 10000) ms = 10000;  // a suspended machine: sounds end, no hour of mixing
        remainder_ += ms * static_cast<uint32_t>(kAudioRate);
        int frames = static_cast<int>(remainder_ / 1000);
        remainder_ %= 1000;
        int16_t sink[2 * 512];
        while (frames > 0) {
            const int n = frames < 512 ? frames : 512;
            if (pull_) pull_(sink, n);
            frames -= n;
        }
        if (static_cast<int32_t>(now - nextTry_) < 0) return false;
        nextTry_ = now + kRetryMs;
        return true;
    }

    // How long a pump may sleep while the output is gone: sounds still end on time.
    static constexpr uint32_t kLostSleepMs = 20;

private:
    bool lost_ = false;
    AudioPull pull_ = nullptr;
    uint32_t last_ = 0;
    uint32_t nextTry_ = 0;
    uint32_t remainder_ = 0;  // thousandths of a frame not yet played
};

}  // namespace platform
