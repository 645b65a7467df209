// A test on the virtual platform: fresh clock, keys, mixer and key latches, and a private
// temporary program folder (with config/ and data/ beneath it) removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files.h"
#include "store/settings.h"
#include "audio/alerts.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/voice.h"
#include "common/options.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/virtual/virtual_platform.h"
#include "support/host.h"

class VirtualTest : public ::testing::Test {
protected:
    void SetUp() override {
        vplat::Reset();
        common::ResetKeyState();
        common::QuickTransitions = false;
        common::ResetFailures();
        common::ForgetLastMessage();
        common::ActiveLoop = 0;
        common::RemoveNotesOnPlacing = true;
        // The recorded voice, and no connection left from another test.
        common::SystemVoice = false;
        common::SystemVoiceByDefault = false;
        common::ChosenLanguage.clear();
        common::StartSystemVoice();
        sound_device::ReleaseAll();
        folder_ = testhost::MakeTempFolder("tavimo-test-");
        ASSERT_FALSE(folder_.empty());
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "data");
        vplat::SetProgramFolder(common::Utf8FromPath(folder_));
        vplat::SetConfigFolder(common::Utf8FromPath(folder_ / "config"));
        vplat::SetDataFolder(common::Utf8FromPath(folder_ / "data"));
    }

    void TearDown() override {
        sound_device::ReleaseAll();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The temporary program folder.
    const std::filesystem::path& Folder() const { return folder_; }
    // The same as the program names it (UTF-8, the separators it joins names with follow).
    std::string FolderName() const { return common::Utf8FromPath(folder_); }
    // True where the file system itself ignores letter case (Windows): a name that differs
    // only in case then opens the file under the case it was asked by.
    bool CaseBlindFolder() const {
        std::ofstream(folder_ / "Case.probe");
        std::error_code ec;
        const bool blind = std::filesystem::exists(folder_ / "cASE.PROBE", ec);
        std::filesystem::remove(folder_ / "Case.probe", ec);
        return blind;
    }

    // Writes a file under the program folder (creating its folders) and returns its path.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) {
        const auto path = folder_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The player's folder (the per-user data folder of the game) and a file written there.
    std::filesystem::path PlayerDir() const { return folder_ / "data" / "tavimo"; }
    std::filesystem::path WritePlayerFile(const std::string& relative, const std::string& bytes) {
        return WriteFile("data/tavimo/" + relative, bytes);
    }

    // Advances the virtual clock by ms pumps.
    static void Pump(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) platform::PumpMessages();
    }

private:
    std::filesystem::path folder_;
};
