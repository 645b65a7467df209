#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/settings.h"
#include "common/line_end.h"
#include "audio/playback.h"
#include "common/catalog.h"
#include "platform/virtual/virtual_platform.h"
#include "support/host.h"

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vplat::Reset();
        common::LoadThemeList();
        config_ = testhost::MakeTempFolder("tavimo_settings_").string();
        ASSERT_FALSE(config_.empty());
        vplat::SetConfigFolder(config_);
        // Values unlike every default, so a load that forgets a key shows.
        common::HighScore = 4321;
        common::AdvancedMode = true;
        common::DifficultyLevel = 5;
        common::GameMode = 2;
        common::CurrentTheme = "saloon/";
        common::SpeechSpeed = 3;
    }
    void TearDown() override {
        common::SpeechSpeed = 0;
        std::error_code ec;
        fs::remove_all(config_, ec);
    }

    void WriteStore(const std::string& text) {
        fs::create_directories(config_ + "/VOD070206");
        std::ofstream(common::SettingsPath(), std::ios::binary) << text;
    }
    std::string ReadStore() {
        std::ifstream in(common::SettingsPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string config_;
};

TEST_F(SettingsTest, StoreLivesUnderTheConfigFolder) {
    EXPECT_EQ(common::SettingsPath(), config_ + "/VOD070206/settings.ini");
}

TEST_F(SettingsTest, EmptyStoreGivesTheDefaults) {
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, 0);
    EXPECT_FALSE(common::AdvancedMode);
    EXPECT_EQ(common::DifficultyLevel, 0);
    EXPECT_EQ(common::GameMode, 0);
    EXPECT_EQ(common::CurrentTheme, "numbers/");
    EXPECT_EQ(common::SpeechSpeed, 0);
}

TEST_F(SettingsTest, RoundTripKeepsValuesAndTheRestOfTheFile) {
    WriteStore("; made by hand\n[window]\nx=10\n\n[settings]\nPHS=5\nextra=keep me\n\n[last]\ny=2\n");
    common::HighScore = 2147483647;
    common::AdvancedMode = true;
    common::DifficultyLevel = 3;
    common::GameMode = 99;
    common::CurrentTheme = "drums/";
    common::SaveSettings();

    common::HighScore = 0;
    common::AdvancedMode = false;
    common::DifficultyLevel = 0;
    common::GameMode = 0;
    common::CurrentTheme = "numbers/";
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, 2147483647);
    EXPECT_TRUE(common::AdvancedMode);
    EXPECT_EQ(common::DifficultyLevel, 3);
    EXPECT_EQ(common::GameMode, 99);
    EXPECT_EQ(common::CurrentTheme, "drums/");

    const std::string text = ReadStore();
    for (const char* kept : {"; made by hand", "[window]", "x=10", "extra=keep me", "[last]", "y=2"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // The written forms: plain digits, True/False, the theme prefix unchanged.
    for (const char* form : {"PHS=2147483647", "PADV=True", "PDIFL=3", "PMOD=99", "PTP=drums/"})
        EXPECT_NE(text.find(form + std::string(common::LineEnd())), std::string::npos) << form;
    EXPECT_EQ(text.find("PHS=5"), std::string::npos);
    // Our keys stay in our section, not in the one that follows it.
    EXPECT_LT(text.find("PTP="), text.find("[last]"));
    // A second save rewrites the same keys instead of adding more.
    common::SaveSettings();
    const std::string again = ReadStore();
    EXPECT_EQ(again.find("PHS="), again.rfind("PHS="));
}

TEST_F(SettingsTest, EveryLineWrittenEndsAsTheHostsEditorsExpect) {
    // A file edited in Notepad (CRLF) and one from Linux (LF), with the other's lines mixed in.
    for (const char* before : {"[settings]\r\nPHS=7\r\nmine=1\n", "[settings]\nPHS=7\nmine=1\r\n"}) {
        SCOPED_TRACE(before);
        WriteStore(before);
        common::LoadSettings();
        EXPECT_EQ(common::HighScore, 7);
        common::SaveSettings();
        const std::string text = ReadStore();
        const std::string end = common::LineEnd();
        size_t lines = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1), ++lines)
            EXPECT_EQ(text.compare(at + 1 - end.size(), end.size(), end), 0) << "line " << lines << " of\n" << text;
        EXPECT_GE(lines, 7u);
        EXPECT_EQ(text.back(), '\n');
        EXPECT_NE(text.find("mine=1" + end), std::string::npos);
    }
}

TEST(LineEnds, HostLinesMakesEveryLineEndTheHosts) {
    const std::string e = common::LineEnd();
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb\n", "a" + e + "b" + e},
        {"a\r\nb\r\n", "a" + e + "b" + e},
        {"a\rb\n\n", "a\rb" + e + e},  // a lone CR is no line end
    };
    for (const auto& c : cases) EXPECT_EQ(common::HostLines(c.text), c.expected) << c.text;
}

TEST_F(SettingsTest, StoreMissingOnlyTheThemeReadsTheOtherFour) {
    WriteStore("[settings]\r\nPHS=120\r\nPADV=True\r\nPDIFL=6\r\nPMOD=1\r\n");
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, 120);
    EXPECT_TRUE(common::AdvancedMode);
    EXPECT_EQ(common::DifficultyLevel, 6);
    EXPECT_EQ(common::GameMode, 1);
    EXPECT_EQ(common::CurrentTheme, "numbers/");
}

TEST_F(SettingsTest, KeysOutsideTheSettingsSectionAreIgnored) {
    WriteStore("[other]\nPHS=99\nPMOD=1\n[settings]\nPDIFL=2\n");
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, 0);
    EXPECT_EQ(common::GameMode, 0);
    EXPECT_EQ(common::DifficultyLevel, 2);
}

// Each row replaces one key of a valid store; only that key may change from the valid store.
struct StoredValue {
    const char* key;
    const char* text;
    bool accepted;  // false: the key falls back to its default
};

TEST_F(SettingsTest, SpeechSpeedIsReadInRangeAndWrittenAloneAtOnce) {
    struct Case {
        const char* store;
        uint8_t speed;
    };
    const Case cases[] = {
        {"[settings]\nPTP=lab/\n", 0},  // an older store without it
        {"[settings]\nPSPEED=2\n", 2}, {"[settings]\nPSPEED=3\n", 3}, {"[settings]\nPSPEED=4\n", 0},
        {"[settings]\nPSPEED=-1\n", 0}, {"[settings]\nPSPEED=fast\n", 0}, {"[other]\nPSPEED=2\n", 0},
    };
    for (const Case& c : cases) {
        WriteStore(c.store);
        common::SpeechSpeed = 3;
        common::LoadSettings();
        EXPECT_EQ(common::SpeechSpeed, c.speed) << c.store;
    }

    // Chosen in the options menu: only the speed is written, the other choices still wait
    // for a game, and a later full save keeps it.
    WriteStore("[settings]\nPHS=10\nPTP=lab/\n; a note\n");
    common::LoadSettings();
    common::CurrentTheme = "drums/";
    common::SpeechSpeed = 2;
    common::SaveOptions();
    EXPECT_EQ(ReadStore(), common::HostLines("[settings]\nPHS=10\nPTP=lab/\n; a note\nPQUICK=0\nPCONTRAST=0\nPSPEED=2\nPNOTES=1\nPVOICE=0\nLanguage=\n"));
    common::SaveSettings();
    common::SpeechSpeed = 0;
    common::LoadSettings();
    EXPECT_EQ(common::SpeechSpeed, 2);
    EXPECT_EQ(common::CurrentTheme, "drums/");
}

// The system's language is read from the environment on POSIX systems (Windows asks for the
// user's interface language, which a test cannot set).
#ifndef _WIN32
// The language: a catalog's code, kept by the options; an older store, a code with no
// catalog, or none at all read as the system's language. A player whose language is not
// English and who chose no voice yet gets the system speech.
TEST_F(SettingsTest, TheLanguageIsKeptReadOnlyForACatalogAndChoosesTheFirstVoice) {
    const std::string locale = config_ + "/locale";
    fs::create_directories(locale);
    for (const char* code : {"fr", "de"}) std::ofstream(locale + "/" + code + ".mo") << "";
    common::SetCatalogFolder(locale);
    // The system's language from LC_ALL alone, whatever the test's own environment.
    const char* savedAll = std::getenv("LC_ALL");
    const char* savedList = std::getenv("LANGUAGE");
    const std::string all = savedAll ? savedAll : "", list = savedList ? savedList : "";
    unsetenv("LANGUAGE");
    struct Case {
        const char* system;  // LC_ALL
        const char* store;
        const char* language;
        bool systemVoice;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", "[settings]\nPHS=3\n", "", false},              // an older store
        {"en_GB.UTF-8", "[settings]\nLanguage=fr\n", "fr", true},        // no voice chosen yet
        {"en_GB.UTF-8", "[settings]\nLanguage=fr\nPVOICE=0\n", "fr", false},
        {"en_GB.UTF-8", "[settings]\nLanguage=xx\n", "", false},         // no such catalog
        {"en_GB.UTF-8", "[settings]\nLanguage= de \n", "de", true},
        {"de_DE.UTF-8", "", "", true},                                    // a first start
        {"de_DE.UTF-8", "[settings]\nLanguage=en\n", "en", false},
        {"de_DE.UTF-8", "[settings]\nPVOICE=0\n", "", false},
        {"it_IT", "", "", false},                                   // no catalog for it: English
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " / " + c.store);
        setenv("LC_ALL", c.system, 1);
        if (*c.store)
            WriteStore(c.store);
        else
            fs::remove(common::SettingsPath());
        common::LoadSettings();
        EXPECT_EQ(common::ChosenLanguage, c.language);
        EXPECT_EQ(common::SystemVoice, c.systemVoice);
        EXPECT_EQ(common::SystemVoiceByDefault, c.systemVoice && std::string(c.store).find("PVOICE") == std::string::npos);
    }
    // Chosen in the options: written at once, read back after a restart.
    WriteStore("[settings]\nPHS=3\n");
    common::LoadSettings();
    common::ChosenLanguage = "de";
    common::SaveOptions();
    EXPECT_NE(ReadStore().find(common::HostLines("Language=de\n")), std::string::npos) << ReadStore();
    common::ChosenLanguage.clear();
    common::LoadSettings();
    EXPECT_EQ(common::ChosenLanguage, "de");
    if (savedAll) setenv("LC_ALL", all.c_str(), 1); else unsetenv("LC_ALL");
    if (savedList) setenv("LANGUAGE", list.c_str(), 1);
    common::SetCatalogFolder("");
    common::SystemVoice = common::SystemVoiceByDefault = false;
    common::ChosenLanguage.clear();
}
#endif

TEST_F(SettingsTest, EachValueIsReadOnlyInItsWrittenForm) {
    const StoredValue cases[] = {
        {"PHS", "abc", false},        {"PHS", "12x", false},     {"PHS", "", false},
        {"PHS", "2147483648", false}, {"PHS", "-7", false},      {"PHS", "99999999999999999999", false},
        {"PHS", "-5", false},         {"PHS", "0", true},        {"PHS", "+8", true},
        {"PADV", "maybe", false},     {"PADV", "0", true},       {"PADV", "false", true},
        {"PADV", "-1", true},         {"PDIFL", "7", false},     {"PDIFL", "256", false},
        {"PDIFL", "-1", false},       {"PDIFL", "two", false},   {"PDIFL", "0", true},
        {"PMOD", "3", false},         {"PMOD", "98", false},     {"PMOD", "355", false},
        {"PMOD", "x", false},         {"PMOD", "0", true},       {"PTP", "rock/", false},
        {"PTP", "NUMBERS", false},    {"PTP", "", false},        {"PTP", "numbers/", true},
    };
    const char* valid[5][2] = {{"PHS", "300"}, {"PADV", "True"}, {"PDIFL", "4"}, {"PMOD", "99"}, {"PTP", "lab/"}};
    for (const StoredValue& c : cases) {
        std::string text = "[settings]\n";
        for (auto& kv : valid)
            text += std::string(kv[0]) + "=" + (std::string(kv[0]) == c.key ? c.text : kv[1]) + "\n";
        WriteStore(text);
        common::LoadSettings();
        const std::string key = c.key;
        SCOPED_TRACE(key + "=" + c.text);
        if (key == "PHS")
            EXPECT_EQ(common::HighScore, c.accepted ? std::atoi(c.text) : 0);
        else
            EXPECT_EQ(common::HighScore, 300);
        if (key == "PADV")
            EXPECT_EQ(common::AdvancedMode, c.accepted && std::string(c.text) == "-1");
        else
            EXPECT_TRUE(common::AdvancedMode);
        if (key == "PDIFL")
            EXPECT_EQ(common::DifficultyLevel, c.accepted ? std::atoi(c.text) : 0);
        else
            EXPECT_EQ(common::DifficultyLevel, 4);
        if (key == "PMOD")
            EXPECT_EQ(common::GameMode, c.accepted ? std::atoi(c.text) : 0);
        else
            EXPECT_EQ(common::GameMode, 99);
        if (key == "PTP")
            EXPECT_EQ(common::CurrentTheme, c.accepted ? c.text : "numbers/");
        else
            EXPECT_EQ(common::CurrentTheme, "lab/");
    }
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldStoreIntact) {
    const std::string old = "[settings]\nPHS=1\nPADV=False\nPDIFL=1\nPMOD=1\nPTP=abc/\n";
    WriteStore(old);
    common::CurrentTheme = std::string("animals/") + std::string(200, ' ');  // a longer file than the limit
    // A file-size limit makes every write past it fail, like a full disk (root ignores modes).
    if (!testhost::LimitFileSize(64)) GTEST_SKIP() << "no file-size limit on this system";
    common::SaveSettings();
    testhost::RestoreFileSize();

    EXPECT_EQ(ReadStore(), old);
    // No half-written temporary file is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(config_ + "/VOD070206")) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "settings.ini");
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, UnusableFolderChangesNothing) {
    // The store's folder is taken by a plain file: the save fails quietly and the next load
    // still gives the defaults.
    std::ofstream(config_ + "/VOD070206") << "not a folder";
    common::SaveSettings();
    EXPECT_TRUE(fs::is_regular_file(config_ + "/VOD070206"));
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, 0);
    EXPECT_EQ(common::CurrentTheme, "numbers/");
}

}  // namespace
