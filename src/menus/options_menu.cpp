// The options menu: choices that take effect at once and are kept at once.
#include <string>

#include "app/settings.h"
#include "audio/playback.h"
#include "audio/speech_speed.h"
#include "menus/menu.h"

namespace menu {

namespace {

enum OptionItem : uint8_t {
    kSpeechSpeed = 0,
    kLastOption = kSpeechSpeed,
};

void SpeechSpeedMenu() {
    const uint8_t current = common::SpeechSpeed < common::kSpeechSpeeds ? common::SpeechSpeed : 0;
    const uint8_t s = RunMenu("system\\menu\\speed", common::kSpeechSpeeds - 1, current);
    if (s >= common::kSpeechSpeeds) return;
    common::SpeechSpeed = s;
    common::SaveSpeechSpeed();
    // The choice said again, already at its own speed.
    DuckMenuLoop();
    common::Announcement("system\\menu\\speed\\item" + std::to_string(s) + ".wav");
    RestoreMenuLoop();
}

}  // namespace

void OptionsMenu() {
    for (;;) {
        switch (RunMenu("system\\menu\\options", kLastOption, 0)) {
            case kSpeechSpeed:
                SpeechSpeedMenu();
                break;
            default:  // Escape
                return;
        }
    }
}

}  // namespace menu
