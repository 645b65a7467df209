// The program's start-up order and main loop, run whole on the virtual platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "menus/menu_fixture.h"
#include "platform/virtual/virtual_speech.h"

namespace {

using common::keys::Escape;
using common::keys::F12;

class MainLoopTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Main builds everything itself; start from nothing loaded.
        sound_device::ReleaseAll();
        common::CurrentSound = 0;
        modPAK::PakEntryCount = 0;
        vplat::ClearSoundTrace();
    }

    // Runs the program; false (with a failure) when it ended through EndProgram instead.
    bool RunMain(int& code) {
        try {
            code = app::Main();
            return true;
        } catch (const vplat::ProgramEnded& e) {
            code = e.code;
            return false;
        }
    }

    static void EscapeEvery400msFrom(uint32_t from) {
        for (uint32_t t = from; t < from + 30000; t += 400) vplat::Tap(Escape, t);
    }

    // Sound-device operations up to the first play, as "op name" with names relative to
    // the program folder.
    std::vector<std::string> UpToFirstPlay() const {
        std::vector<std::string> out;
        for (const auto& e : vplat::SoundTrace()) {
            if (e.op != "create" && e.op != "play") continue;
            out.push_back(e.op + " " + Relative(e.name));
            if (e.op == "play") break;
        }
        return out;
    }
};

TEST_F(MainLoopTest, StartsInOrderPlaysTheLogoAndQuitsFromTheMainMenu) {
    EscapeEvery400msFrom(1500);
    int code = -1;
    ASSERT_TRUE(RunMain(code)) << "the program ended through EndProgram";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(platform::Caption(), TAVIMO_CAPTION);
    EXPECT_TRUE(vplat::Messages().empty()) << vplat::Messages()[0].text;

    // Sound first: the logo plays before anything else loads; the standard sounds load
    // while it plays.
    const std::vector<std::string> expected = {"create system/menu/logo.wav", "play system/menu/logo.wav"};
    EXPECT_EQ(UpToFirstPlay(), expected);
    std::vector<std::string> loaded;
    for (const auto& e : vplat::SoundTrace())
        if (e.op == "create") loaded.push_back(Relative(e.name));
    const std::vector<std::string> standard = {
        "system/menu/logo.wav",       "sounds/beep0.wav",         "sounds/beep1.wav",
        "sounds/beep2.wav",           "system/menu/seagull0.wav", "system/menu/seagull1.wav",
        "sounds/invalid.wav",         "system/menu/menuloop.wav"};
    ASSERT_GE(loaded.size(), standard.size());
    EXPECT_EQ(std::vector<std::string>(loaded.begin(), loaded.begin() + standard.size()), standard);
    EXPECT_TRUE(vplat::WindowCreated());
    // The logo is waited for: the main menu speaks only once it has ended.
    const uint32_t logo = FirstPlay("system/menu/logo.wav");
    EXPECT_GE(FirstPlay("system/menu/tavimo.wav"), logo + menutest::kItemMs);
    // Quitting starts no game and writes nothing.
    EXPECT_FALSE(std::filesystem::exists(common::SettingsPath()));
    EXPECT_GT(modPAK::PakEntryCount, 0) << "the archive was not opened";
}

TEST_F(MainLoopTest, F12CutsTheLogoShort) {
    WriteFile("system/menu/logo.wav", menutest::Mono(5000));
    vplat::Tap(F12, 50);
    EscapeEvery400msFrom(1500);
    int code = -1;
    ASSERT_TRUE(RunMain(code));
    EXPECT_EQ(code, 0);
    const uint32_t logo = FirstPlay("system/menu/logo.wav");
    const uint32_t menu = FirstPlay("system/menu/tavimo.wav");
    ASSERT_NE(menu, UINT32_MAX);
    EXPECT_LT(menu, logo + 200);
}

TEST_F(MainLoopTest, SecondCopyOnlyRaisesTheFirst) {
    ASSERT_TRUE(platform::ClaimSingleInstance("tavimo"));  // the copy already running
    vplat::Tap(Escape, 10);
    int code = -1;
    ASSERT_TRUE(RunMain(code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(vplat::RaiseRequests(), 1);
    EXPECT_EQ(platform::Caption(), "");
    EXPECT_TRUE(vplat::SoundTrace().empty());
    EXPECT_TRUE(vplat::Messages().empty());
    EXPECT_EQ(vplat::Clock(), 0u) << "the second copy waited";
}

TEST_F(MainLoopTest, NoSoundDeviceIsRetriedThenToldBySystemSpeechAndEndsNonZero) {
    vplat::SetAudioFails(true);
    int code = 0;
    EXPECT_FALSE(RunMain(code)) << "the program went on without a sound device";
    EXPECT_EQ(code, 1);
    EXPECT_GE(vplat::Clock(), 3000u) << "a late sound server gets a few seconds";
    EXPECT_LT(vplat::Clock(), 10000u) << "and the program ends by itself within ten";
    ASSERT_EQ(vplat::SystemSpeechLog().size(), 1u);
    EXPECT_NE(vplat::SystemSpeechLog()[0].text.find("no sound device"), std::string::npos);
    EXPECT_NE(vplat::SystemSpeechLog()[0].ended, 0u) << "heard to its end before the program ended";
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].text.rfind("Sound driver error.", 0), 0u) << vplat::Messages()[0].text;
    EXPECT_EQ(platform::Caption(), TAVIMO_CAPTION);
    EXPECT_TRUE(vplat::SoundTrace().empty());
}

TEST_F(MainLoopTest, MissingRecordingsAreSaidByTheSystemVoiceBeforeAnyWindowAndTheProgramEnds) {
    // Only the program copied, or an extraction cut short: a silent window would ignore
    // every key, so nothing opens at all.
    const struct {
        const char* name;
        const char* remove;
        const char* says;
    } cases[] = {
        {"no recordings of the menus", "system", "system.des cannot be opened"},
        {"no recordings of the words", "sounds", "sounds.des cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) Restart();
        std::filesystem::remove_all(Folder() / c.remove);
        int code = 0;
        EXPECT_FALSE(RunMain(code)) << "the program went on without its recordings";
        EXPECT_EQ(code, 1);
        ASSERT_EQ(vplat::SystemSpeechLog().size(), 1u);
        const std::string said = vplat::SystemSpeechLog()[0].text;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("Install the game again."), std::string::npos);
        EXPECT_FALSE(vplat::WindowCreated());
        EXPECT_TRUE(vplat::SoundTrace().empty());
    }
}

}  // namespace
