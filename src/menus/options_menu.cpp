// The options menu: each option opens its own menu of choices on its current value; a
// choice is kept at once, and the options menu comes back on the same item until Escape.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "store/settings.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "audio/speech.h"
#include "audio/speech_speed.h"
#include "audio/words.h"
#include "common/catalog.h"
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
// The language comes after the options of kOptionItems: its choices are the catalogs found.
constexpr uint8_t kLanguageOption = static_cast<uint8_t>(std::size(kOptionItems));
constexpr uint8_t kLastOption = kLanguageOption;

constexpr const char* kLanguageTitle = "system\\menu\\language\\title.wav";

// The recordings' names are in lower case ("pt_br.wav").
std::string LanguageSound(const common::Language& language) {
    std::string code = language.code;
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return "system\\menu\\language\\" + code + ".wav";
}

// A language by its own name: through the system speech as written, else its recording (a
// catalog with no recording has its code spelled).
void SayLanguage(const common::Language& language) {
    using namespace common;
    if (const Spoken said = SpeakText(language.name, true); said != Spoken::Recorded) {
        SoundInterrupted = said == Spoken::Cut;
        return;
    }
    if (!WordsOf(LanguageSound(language)).empty())
        Announcement(LanguageSound(language));
    else
        SpellText(language.code);
}

void LanguageMenu() {
    const std::vector<common::Language> languages = common::Languages();
    if (languages.empty()) return;
    ListMenu menu;
    menu.lastItem = static_cast<uint8_t>(std::min<size_t>(languages.size(), 255) - 1);
    for (uint8_t i = 0; i <= menu.lastItem; ++i)
        if (languages[i].code == common::LanguageInUse()) menu.startItem = i;
    menu.open = [&](uint8_t first) {
        ShowMenuOnScreen(kLanguageTitle, LanguageSound(languages[first]));
        DuckMenuLoop();
        common::Announcement(kLanguageTitle);
        if (!common::SoundInterrupted) SayLanguage(languages[first]);
        RestoreMenuLoop();
    };
    menu.say = [&](uint8_t item) {
        ShowMenuOnScreen(kLanguageTitle, LanguageSound(languages[item]));
        DuckMenuLoop();
        SayLanguage(languages[item]);
        RestoreMenuLoop();
    };
    const uint8_t chosen = RunListMenu(menu);
    if (chosen > menu.lastItem) return;
    common::ChosenLanguage = languages[chosen].code;
    common::UseLanguage(common::ChosenLanguage);
    // The system speech is asked for the new language at once.
    common::StartSystemVoice();
    common::SaveOptions();
}

uint8_t LastChoice(const OptionItem& option) {
    if (std::string(option.menu) == "system\\menu\\voice" && platform::ScreenReaderVoiceOffered()) return 2;
    return option.lastChoice;
}

}  // namespace

void OptionsMenu() {
    uint8_t item = 0;
    Opening opening = Opening::Spoken;
    for (;;) {
        item = RunMenu("system\\menu\\options", kLastOption, item, opening);
        opening = Opening::Spoken;
        if (item > kLastOption) return;
        if (item == kLanguageOption) {
            LanguageMenu();
            continue;
        }
        const OptionItem& option = kOptionItems[item];
        const uint8_t last = LastChoice(option);
        const uint8_t choice = RunMenu(option.menu, last, option.get());
        if (choice <= last) {
            option.set(choice);
            common::SaveOptions();
            // The system voice says the value chosen, and the options come back silently on
            // the same option.
            const bool system = common::SystemVoiceOn();
            if (option.sayChoice || system) {
                DuckMenuLoop();
                common::Say(common::Announced(std::string(option.menu) + "\\item" + std::to_string(choice) + ".wav"));
                RestoreMenuLoop();
            }
            if (system) opening = Opening::Silent;
        }
    }
}

}  // namespace menu
