// The options menu: each option opens its own menu of choices on its current value; a
// choice is kept at once, and the options menu comes back on the same item until Escape.
#include <cstdint>
#include <iterator>
#include <string>

#include "store/settings.h"
#include "audio/playback.h"
#include "audio/speech_speed.h"
#include "audio/voice.h"
#include "menus/menu.h"
#include "platform/display.h"
#include "platform/speech.h"

namespace menu {

namespace {

// One option: its menu of choices (a title and one item per value, the first being 0) and
// where its value lives.
struct OptionItem {
    const char* menu;
    uint8_t lastChoice;
    uint8_t (*get)();
    void (*set)(uint8_t);
    bool sayChoice;  // the choice said again once set (the speech speed, heard at its speed)
};

const OptionItem kOptionItems[] = {
    {"system\\menu\\quick", 1, [] { return static_cast<uint8_t>(common::QuickTransitions ? 1 : 0); },
     [](uint8_t v) { common::QuickTransitions = v == 1; }, false},
    {"system\\menu\\contrast", 1, [] { return static_cast<uint8_t>(common::HighContrast ? 1 : 0); },
     [](uint8_t v) {
         common::HighContrast = v == 1;
         platform::SetHighContrast(common::HighContrast);
     },
     false},
    {"system\\menu\\speed", common::kSpeechSpeeds - 1,
     [] { return static_cast<uint8_t>(common::SpeechSpeed < common::kSpeechSpeeds ? common::SpeechSpeed : 0); },
     [](uint8_t v) {
         common::SpeechSpeed = v;
         common::ApplySystemSpeechRate();
     },
     true},
    {"system\\menu\\notes", 1, [] { return static_cast<uint8_t>(common::RemoveNotesOnPlacing ? 1 : 0); },
     [](uint8_t v) { common::RemoveNotesOnPlacing = v == 1; }, false},
    // The recordings or the player's own system speech; the choice is said in the new voice.
    // Where the system can speak through the screen reader (Windows), that is a third voice
    // (LastChoice).
    {"system\\menu\\voice", 1,
     [] { return static_cast<uint8_t>(common::SystemVoice ? (common::ScreenReaderVoice ? 2 : 1) : 0); },
     [](uint8_t v) {
         common::SystemVoice = v >= 1;
         common::ScreenReaderVoice = v == 2;
         common::StartSystemVoice();
     },
     true},
};
constexpr uint8_t kLastOption = static_cast<uint8_t>(std::size(kOptionItems) - 1);

uint8_t LastChoice(const OptionItem& option) {
    if (std::string(option.menu) == "system\\menu\\voice" && platform::ScreenReaderVoiceOffered()) return 2;
    return option.lastChoice;
}

}  // namespace

void OptionsMenu() {
    uint8_t item = 0;
    for (;;) {
        item = RunMenu("system\\menu\\options", kLastOption, item);
        if (item > kLastOption) return;
        const OptionItem& option = kOptionItems[item];
        const uint8_t last = LastChoice(option);
        const uint8_t choice = RunMenu(option.menu, last, option.get());
        if (choice <= last) {
            option.set(choice);
            common::SaveOptions();
            if (option.sayChoice) {
                DuckMenuLoop();
                common::Announcement(std::string(option.menu) + "\\item" + std::to_string(choice) + ".wav");
                RestoreMenuLoop();
            }
        }
    }
}

}  // namespace menu
