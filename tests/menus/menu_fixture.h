// A program folder with short fixture recordings of known lengths for every sound the
// menus name, a small theme archive, and readers over the recorded sound trace.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "store/settings.h"
#include "audio/modPAK.h"
#include "audio/pak_format.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "common/wav.h"
#include "menus/menu.h"
#include "platform/virtual/virtual_speech.h"
#include "support/virtual_fixture.h"
#include "support/wav.h"

namespace menutest {

// Fixture lengths in milliseconds.
constexpr uint32_t kTitleMs = 300;
constexpr uint32_t kItemMs = 100;
constexpr uint32_t kWordMs = 80;
constexpr uint32_t kThemeTitleMs = 200;
// Far beyond any flow here: a menu that never returns ends the test instead of hanging it.
constexpr uint32_t kSafetyMs = 600000;

inline std::string Mono(uint32_t ms) {
    return testwav::Pcm16(1, 22050, std::vector<int16_t>(ms * 22050 / 1000, 1000));
}

// One played sound: when, and its name relative to the program folder ("/" separated) or
// its archive entry name.
struct Played {
    uint32_t time;
    std::string name;
    int32_t buffer;
};

class MenuTest : public VirtualTest {
protected:
    void SetUp() override {
        VirtualTest::SetUp();
        const char* menus[][2] = {{"main", "8"}, {"grid", "1"}, {"diff", "6"}, {"mode", "2"},
                                  {"yesno", "1"}, {"options", "4"}, {"quick", "1"}, {"contrast", "1"},
                                  {"speed", "3"}, {"notes", "1"}, {"voice", "1"}};
        for (auto& m : menus) {
            const std::string dir = std::string("system/menu/") + m[0] + "/";
            WriteFile(dir + "title.wav", Mono(kTitleMs));
            for (int i = 0; i <= std::stoi(m[1]); ++i) WriteFile(dir + "item" + std::to_string(i) + ".wav", Mono(kItemMs));
        }
        for (const char* f : {"tavimo", "left", "right", "seagull0", "seagull1", "logo"})
            WriteFile(std::string("system/menu/") + f + ".wav", Mono(kItemMs));
        WriteFile("system/menu/menuloop.wav", testwav::Pcm16(2, 22050, std::vector<int16_t>(2 * 22050, 500)));
        for (const char* f : {"invalid", "beep0", "beep1", "beep2"}) WriteFile(std::string("sounds/") + f + ".wav", Mono(kItemMs));
        std::vector<std::string> words = {"zero", "hundred", "thousand", "million", "billion", "point"};
        for (int n = 1; n <= 19; ++n) words.push_back(std::to_string(n));
        for (int n = 20; n <= 90; n += 10) words.push_back(std::to_string(n));
        for (const std::string& w : words) WriteFile("sounds/numbers/" + w + ".wav", Mono(kWordMs));

        // The archive: each theme's title and its digits 1..9.
        common::LoadThemeList();
        std::vector<pakfmt::Item> items;
        auto add = [&](const std::string& name, uint32_t ms) {
            const std::vector<uint8_t> samples(ms * 22050 / 1000 * 2, 1);
            items.push_back({name, wav::Plain(1, 22050, samples.data(), samples.size(), pakfmt::kTailPadding)});
        };
        add("sounds/error.wav", kItemMs);
        for (const std::string& theme : common::ThemeList) {
            add(theme + "title.wav", kThemeTitleMs);
            for (int d = 1; d <= 9; ++d) add(theme + std::to_string(d) + ".wav", 400);
            for (const char* other : {"0", "A", "B", "C", "D", "E", "F", "G", "loop"})
                add(theme + other + ".wav", 40);
        }
        std::vector<uint8_t> pak;
        std::string error;
        ASSERT_TRUE(pakfmt::BuildPak(items, pak, error)) << error;
        WriteFile("themes.des", std::string(pak.begin(), pak.end()));
        ASSERT_TRUE(modPAK::OpenPak("themes.des"));

        common::LoadStandardSounds();
        ASSERT_GT(common::MenuLoop, 0);
        ASSERT_TRUE(vplat::Messages().empty()) << vplat::Messages()[0].text;
        common::LoadSettings();
        common::SoundInterrupted = false;
        menu::NextAmbientTick = 0;
        vplat::ClearSoundTrace();
        vplat::CloseWindowAt(kSafetyMs);
    }

    // A fresh fixture for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    // The main menu first polls about 4.5 s in (spoken name, 1 s pause, 2.85 s fade, title
    // and item); every key of a script leaves 1.5 s for the speech it starts.
    static constexpr uint32_t kFirstKey = 5000;
    static constexpr uint32_t kStep = 1500;
    // The keys, one every kStep from `at`.
    static void Script(std::initializer_list<uint8_t> keys, uint32_t at = kFirstKey) { vplat::TapEvery(keys, at, kStep); }

    // Keys tapped (30 ms) at the given times.
    static void Taps(const std::vector<std::pair<uint8_t, uint32_t>>& taps) {
        for (auto [key, at] : taps) vplat::Tap(key, at);
    }

    // The settings file: written with the given lines, and as the game left it.
    void WriteStore(const std::string& lines) { WriteFile("config/VOD070206/settings.ini", "[settings]\n" + lines); }
    static std::string Store() {
        std::ifstream in(common::SettingsPath());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string Relative(const std::string& name) const {
        const std::string prefix = Folder().string() + "/";
        return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    }

    // Every sound started once (not looping), in order.
    std::vector<Played> Plays() const {
        std::vector<Played> out;
        for (const auto& e : vplat::SoundTrace())
            if (e.op == "play") out.push_back({e.time, Relative(e.name), e.buffer});
        return out;
    }

    // The spoken sounds only: no seagulls.
    std::vector<std::string> Spoken() const {
        std::vector<std::string> out;
        for (const Played& p : Plays())
            if (p.name.find("seagull") == std::string::npos) out.push_back(p.name);
        return out;
    }

    static int Count(const std::vector<std::string>& v, const std::string& name) {
        return static_cast<int>(std::count(v.begin(), v.end(), name));
    }

    // The menu loop's volume as last set at or before the given time (full before any set).
    static int32_t MenuLoopVolumeAt(uint32_t time) {
        int32_t volume = 0;
        for (const auto& e : vplat::SoundTrace()) {
            if (e.time > time) break;
            if (e.op == "volume" && e.buffer == common::MenuLoop) volume = e.value;
        }
        return volume;
    }

    // Time of the first start of the named sound at or after `from`; UINT32_MAX when none.
    uint32_t FirstPlay(const std::string& name, uint32_t from = 0) const {
        for (const Played& p : Plays())
            if (p.name == name && p.time >= from) return p.time;
        return UINT32_MAX;
    }
};

// The main menu with the system speech at hand: the texts handed to it, and keys timed for
// the words they start.
class SpeechMenuTest : public MenuTest {
protected:
    // The first key a second later than in the recorded voice.
    static constexpr uint32_t kFirstKey = 6000;
    static void Script(std::initializer_list<uint8_t> keys, uint32_t at = kFirstKey) { MenuTest::Script(keys, at); }

    void SetUp() override {
        MenuTest::SetUp();
        common::HighScore = 0;
    }
    // The system speech as the stored choice, with more lines; the main menu connects to it.
    void ChooseSystemVoice(const std::string& more = "") {
        WriteStore("PVOICE=1\n" + more);
        common::LoadSettings();
    }
    // The same, connected now.
    void SystemVoiceOn(const std::string& more = "") {
        ChooseSystemVoice(more);
        common::StartSystemVoice();
    }
    // The texts handed to the system speech, in order.
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& t : vplat::SystemSpeechLog()) out.push_back(t.text);
        return out;
    }
};

}  // namespace menutest
