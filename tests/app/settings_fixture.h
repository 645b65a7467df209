// The settings store in a private configuration folder, with values unlike every default.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/settings.h"
#include "audio/playback.h"
#include "platform/virtual/virtual_platform.h"
#include "support/temp_folder.h"

// Points the virtual platform at a fresh temporary folder and fills the global settings before
// each test body runs. A test can then plant a store as raw text, load or save through the
// globals, and compare the file's exact bytes.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vplat::Reset();
        common::LoadThemeList();
        config_ = testsupport::MakeTempFolder("tavimo_settings_").string();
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
        // The setting is a global that outlives the fixture: left at 3, it would carry into later
        // tests of the same process.
        common::SpeechSpeed = 0;
        std::error_code ec;
        std::filesystem::remove_all(config_, ec);
    }

    void WriteStore(const std::string& text) {
        // Opening an output stream creates no folders, so this one must exist first.
        std::filesystem::create_directories(config_ + "/VOD070206");
        std::ofstream(common::SettingsPath(), std::ios::binary) << text;
    }
    // Binary mode keeps CR and LF as stored; a missing store reads as an empty string.
    std::string ReadStore() {
        std::ifstream in(common::SettingsPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string config_;
};
