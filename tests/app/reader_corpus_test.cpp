// The committed fuzz corpora of the game's file readers, replayed: the sound archive, WAV
// files, the puzzle book and the settings store. Every input passes its reader's checks
// (tests/fuzz/format_entries.h; under the sanitizer build also without a bad read), and
// the inputs named "valid-..." are taken as usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/format_entries.h"
#include "support/virtual_fixture.h"

namespace fs = std::filesystem;

namespace {

using Entry = fuzzformats::Result (*)(const std::string&, const uint8_t*, size_t);

struct Corpus {
    const char* name;
    Entry entry;
};

class ReaderCorpusTest : public VirtualTest, public ::testing::WithParamInterface<Corpus> {};

TEST_P(ReaderCorpusTest, EveryInputPassesItsChecks) {
    const fs::path corpus = fs::path(TAVIMO_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().name;
    fuzzformats::PrepareFolder(Folder().string());
    int files = 0, valid = 0;
    for (const auto& item : fs::directory_iterator(corpus)) {
        if (!item.is_regular_file()) continue;
        const std::string bytes = fuzzformats::detail::ReadAll(item.path());
        const std::string name = item.path().filename().string();
        const fuzzformats::Result r = GetParam().entry(
            Folder().string(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(r.fault, "") << name;
        if (name.rfind("valid-", 0) == 0) {
            EXPECT_TRUE(r.accepted) << name << " was refused";
            ++valid;
        }
        ++files;
    }
    EXPECT_GT(valid, 0) << corpus;
    EXPECT_GT(files, valid) << corpus << " holds no damaged input";
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCorpusTest,
                         ::testing::Values(Corpus{"pak_archive", fuzzformats::PakInput},
                                           Corpus{"wav_file", fuzzformats::WavInput},
                                           Corpus{"puzzle_book", fuzzformats::BookInput},
                                           Corpus{"settings_store", fuzzformats::SettingsInput}),
                         [](const ::testing::TestParamInfo<Corpus>& info) { return std::string(info.param.name); });

}  // namespace
