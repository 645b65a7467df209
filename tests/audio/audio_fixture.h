// Shared helpers of the audio tests: fixture recordings in the temporary program folder,
// fixture archives laid out by the archive builder, and views of the sound trace.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/modPAK.h"
#include "audio/pak_format.h"
#include "audio/playback.h"
#include "support/virtual_fixture.h"
#include "support/wav.h"

class AudioTest : public VirtualTest {
protected:
    void SetUp() override {
        VirtualTest::SetUp();
        common::CurrentSound = 0;
        common::SoundInterrupted = false;
    }

    // frames of a mono 22050 Hz recording last frames / 22.05 virtual milliseconds.
    static std::string MonoWav(size_t frames, int16_t first = 100) {
        std::vector<int16_t> s(frames);
        for (size_t i = 0; i < frames; ++i) s[i] = static_cast<int16_t>(first + static_cast<int>(i));
        return testwav::Pcm16(1, 22050, s);
    }

    // A loose recording of about ms milliseconds under the program folder.
    void WriteSound(const std::string& relative, uint32_t ms) {
        WriteFile(relative, MonoWav(ms * 2205 / 100));
    }

    // Writes the archive bytes as themes.des and opens it.
    bool OpenArchive(const std::vector<uint8_t>& bytes, const std::string& file = "themes.des") {
        WriteFile(file, std::string(bytes.begin(), bytes.end()));
        return modPAK::OpenPak(file);
    }

    // An archive of the given entries, laid out by the builder.
    static std::vector<uint8_t> Archive(const std::vector<pakfmt::Item>& items) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_TRUE(pakfmt::BuildPak(items, out, error)) << error;
        return out;
    }

    // A payload of `length` bytes whose byte i is (i * 7 + 3) mod 256: any misplaced read
    // shows in the samples.
    static std::vector<uint8_t> Payload(size_t length) {
        std::vector<uint8_t> p(length);
        for (size_t i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
        return p;
    }

    // An entry whose sound lasts about ms milliseconds when played (22050 Hz mono).
    static pakfmt::Item Entry(const std::string& name, uint32_t ms) {
        return pakfmt::Item{name, Payload(pakfmt::kPlayOverhead + ms * 2205 / 100 * 2)};
    }

    static std::vector<const vplat::SoundEvent*> Events(const std::string& op) {
        std::vector<const vplat::SoundEvent*> out;
        for (const auto& e : vplat::SoundTrace())
            if (e.op == op) out.push_back(&e);
        return out;
    }

    // The names of the buffers created, in order (file names without the program folder).
    std::vector<std::string> Created() const {
        std::vector<std::string> out;
        const std::string prefix = Folder().string() + "/";
        for (const auto& e : vplat::SoundTrace()) {
            if (e.op != "create") continue;
            out.push_back(e.name.rfind(prefix, 0) == 0 ? e.name.substr(prefix.size()) : e.name);
        }
        return out;
    }

    // The first event of op on buffer b, or nullptr.
    static const vplat::SoundEvent* FirstEvent(const std::string& op, int32_t b) {
        for (const auto& e : vplat::SoundTrace())
            if (e.op == op && e.buffer == b) return &e;
        return nullptr;
    }

    static bool HasMessageContaining(const std::string& part) {
        for (const auto& m : vplat::Messages())
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
};
