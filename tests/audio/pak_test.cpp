// The sound archive: lookup, buffer sizes and contents, the blocking and announcing plays,
// damaged archives, and the builder that makes archives from recordings.
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/alerts.h"
#include "audio_fixture.h"
#include "input/keyboard.h"

using common::keys::Down;
using common::keys::Enter;
using common::keys::F12;

namespace {

class PakTest : public AudioTest {};

// Replaces the raw 56 name bytes of directory record `index`.
void SetRawName(std::vector<uint8_t>& archive, int index, const std::string& raw) {
    uint8_t* p = archive.data() + pakfmt::kHeaderSize + index * pakfmt::kEntrySize;
    std::memset(p, 0, pakfmt::kNameSize);
    std::memcpy(p, raw.data(), std::min<size_t>(raw.size(), pakfmt::kNameSize));
}

// A directory record's data offset and length, rewritten.
void SetOffsetLength(std::vector<uint8_t>& archive, int index, int32_t offset, int32_t length) {
    uint8_t* p = archive.data() + pakfmt::kHeaderSize + index * pakfmt::kEntrySize + pakfmt::kNameSize;
    pakfmt::WriteLE32(p, offset);
    pakfmt::WriteLE32(p + 4, length);
}

void SetHeader(std::vector<uint8_t>& archive, int32_t dirOffset, int32_t dirSize) {
    pakfmt::WriteLE32(archive.data() + 4, dirOffset);
    pakfmt::WriteLE32(archive.data() + 8, dirSize);
}

TEST_F(PakTest, LookupIgnoresCaseOnlyAndTakesTheFirstMatch) {
    std::vector<pakfmt::Item> items = {
        {"numbers/title.wav", Payload(300)},
        {"dup.wav", Payload(400)},
        {"dup.wav", Payload(500)},
        {"spaced-placeholder", Payload(600)},
        {"full-placeholder", Payload(700)},
    };
    auto archive = Archive(items);
    SetRawName(archive, 3, "  spaced.wav  ");
    const std::string full56(56, 'x');  // no NUL: the name fills the field
    SetRawName(archive, 4, full56);
    ASSERT_TRUE(OpenArchive(archive));
    ASSERT_EQ(modPAK::PakEntryCount, 5);
    EXPECT_EQ(modPAK::PakDirectory[3].name, "spaced.wav");
    EXPECT_EQ(modPAK::PakDirectory[4].name, full56);

    struct Case {
        std::string request;
        int32_t bufferBytes;  // 0: nothing found
    };
    const Case cases[] = {
        {"numbers/title.wav", 56},  {"NUMBERS/TITLE.WAV", 56}, {"Numbers/Title.Wav", 56},
        {"numbers\\title.wav", 0},  {" numbers/title.wav", 0}, {"numbers/title.wav ", 0},
        {"numbers/title", 0},       {"", 0},                   {"DUP.wav", 156},
        {"spaced.wav", 356},        {"  spaced.wav  ", 0},     {std::string(56, 'X'), 456},
    };
    for (const Case& c : cases) {
        vplat::ClearSoundTrace();
        modPAK::PlayPakSound(c.request, 0, false, 22050, 1);
        const auto creates = Events("create");
        if (c.bufferBytes == 0) {
            EXPECT_TRUE(creates.empty()) << "\"" << c.request << "\" found " << creates[0]->name;
        } else {
            ASSERT_EQ(creates.size(), 1u) << "\"" << c.request << "\"";
            EXPECT_EQ(creates[0]->value, c.bufferBytes) << "\"" << c.request << "\"";
        }
    }
}

TEST_F(PakTest, IncompleteLastDirectoryRecordIsIgnored) {
    auto archive = Archive({Entry("a.wav", 5), Entry("b.wav", 5), Entry("c.wav", 5)});
    SetHeader(archive, pakfmt::kHeaderSize, 2 * pakfmt::kEntrySize + 63);
    ASSERT_TRUE(OpenArchive(archive));
    EXPECT_EQ(modPAK::PakEntryCount, 2);
    modPAK::PlayPakSound("c.wav", 0, false, 22050, 1);
    modPAK::PlayPakSound("b.wav", 0, false, 22050, 1);
    EXPECT_EQ(Created(), std::vector<std::string>{"b.wav"});
    EXPECT_TRUE(vplat::Messages().empty());
}

// An entry of 1044 bytes: 800 bytes (entry bytes 44..843) for a play or a load, 844 bytes
// (44..887) for an announcement. The mixer plays samples unchanged at 22050 Hz and full
// volume, so the captured output shows exactly which bytes went in.
TEST_F(PakTest, BuffersSkipTheHeaderAndDropTheTail) {
    const auto payload = Payload(1044);
    ASSERT_TRUE(OpenArchive(Archive({{"sounds/x.wav", payload}})));
    auto expected = [&](size_t bytes) {
        std::vector<int16_t> s;
        for (size_t i = 44; i + 1 < 44 + bytes; i += 2)
            s.push_back(static_cast<int16_t>(payload[i] | payload[i + 1] << 8));
        return s;
    };
    auto playedLeft = [] {
        std::vector<int16_t> left;
        const auto& c = vplat::CapturedAudio();
        for (size_t i = 0; i < c.size(); i += 2) left.push_back(c[i]);
        while (!left.empty() && left.back() == 0) left.pop_back();
        return left;
    };

    struct Case {
        const char* what;
        size_t bytes;
    };
    for (const Case c : {Case{"play", 800}, Case{"load", 800}, Case{"announce", 844}}) {
        SCOPED_TRACE(c.what);
        vplat::ClearSoundTrace();
        vplat::ClearCapturedAudio();
        vplat::CaptureAudio(true);
        common::SoundBuffer loaded = 0;
        if (std::string(c.what) == "play") {
            modPAK::PlayPakSound("sounds/x.wav", 0, true, 22050, 1);
        } else if (std::string(c.what) == "load") {
            modPAK::LoadPakSound(loaded, "sounds/x.wav", 22050, 1);
            EXPECT_TRUE(Events("play").empty());  // a load plays nothing
            sound_device::Play(loaded, false);
            while (sound_device::GetStatus(loaded)) platform::PumpMessages();
        } else {
            modPAK::AnnouncePakSound("sounds/x.wav");
        }
        Pump(5);
        vplat::CaptureAudio(false);
        const auto creates = Events("create");
        ASSERT_EQ(creates.size(), 1u);
        EXPECT_EQ(creates[0]->value, static_cast<int32_t>(c.bytes));
        EXPECT_EQ(sound_device::SizeBytes(creates[0]->buffer), c.bytes);
        EXPECT_EQ(playedLeft(), expected(c.bytes));
        sound_device::Release(loaded);
    }
}

TEST_F(PakTest, PlayAndLoadUseTheCallersFormatAndPan) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("numbers/loop.wav", 20), Entry("numbers/3.wav", 20)})));
    common::SoundBuffer loop = 0;
    modPAK::LoadPakSound(loop, "numbers/loop.wav", 44100, 2);
    ASSERT_NE(loop, 0);
    EXPECT_EQ(sound_device::Format(loop).channels, 2);
    EXPECT_EQ(sound_device::Format(loop).sampleRate, 44100u);
    EXPECT_EQ(sound_device::GetStatus(loop), 0);

    // Loading again releases the buffer held before; a name not found leaves it alone.
    const common::SoundBuffer first = loop;
    modPAK::LoadPakSound(loop, "numbers/loop.wav", 22050, 1);
    EXPECT_NE(FirstEvent("release", first), nullptr);
    const common::SoundBuffer second = loop;
    modPAK::LoadPakSound(loop, "numbers/none.wav", 22050, 1);
    EXPECT_EQ(loop, second);

    modPAK::PlayPakSound("numbers/3.wav", -2000, false, 22050, 1);
    const common::SoundBuffer played = common::CurrentSound;
    EXPECT_EQ(sound_device::GetPan(played), -2000);
    EXPECT_EQ(sound_device::GetVolume(played), 0);
    EXPECT_EQ(sound_device::GetStatus(played), 1);
    // A name not found leaves the current sound playing.
    modPAK::PlayPakSound("numbers/none.wav", 0, false, 22050, 1);
    EXPECT_EQ(common::CurrentSound, played);
    EXPECT_EQ(sound_device::GetStatus(played), 1);
    // The next sound cuts it off.
    modPAK::PlayPakSound("numbers/3.wav", 0, false, 22050, 1);
    EXPECT_NE(FirstEvent("release", played), nullptr);
    sound_device::Release(loop);
}

TEST_F(PakTest, BlockingPlayWaitsForTheEndOfTheSound) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("sounds/error.wav", 40)})));
    modPAK::PlayPakSound("sounds/error.wav", 0, true, 22050, 1);
    EXPECT_GE(vplat::Clock(), 40u);
    EXPECT_LE(vplat::Clock(), 42u);
    EXPECT_EQ(sound_device::GetStatus(common::CurrentSound), 0);
}

// F12 is a level here: a held F12 cuts every blocking sound at its first poll, and its
// latch keeps the press from reaching the caller afterwards.
TEST_F(PakTest, OneF12SkipsOneBlockingPlayAndIsTaken) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("a.wav", 500)})));
    vplat::SetKey(F12, true);  // pressed before the sound began, still held
    uint32_t start = vplat::Clock();
    modPAK::PlayPakSound("a.wav", 0, true, 22050, 1);
    EXPECT_EQ(vplat::Clock(), start) << "skipped at once";
    EXPECT_NE(FirstEvent("stop", common::CurrentSound), nullptr);
    start = vplat::Clock();
    modPAK::PlayPakSound("a.wav", 0, true, 22050, 1);
    EXPECT_GT(vplat::Clock(), start + 5) << "a held F12 is one press: the next sound plays";
    common::PollKeyboard();
    EXPECT_FALSE(common::KeyPressed(F12, 0)) << "the press was the wait's, not the caller's";
    // Released and pressed again, F12 is a fresh press for the caller.
    vplat::SetKey(F12, false);
    vplat::SetKey(F12, true);
    common::PollKeyboard();
    EXPECT_TRUE(common::KeyPressed(F12, 0));
}

TEST_F(PakTest, F12PressedDuringABlockingPlayStopsIt) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("a.wav", 500)})));
    vplat::Tap(F12, 100);
    modPAK::PlayPakSound("a.wav", 0, true, 22050, 1);
    EXPECT_EQ(vplat::Clock(), 100u);
}

TEST_F(PakTest, AnnouncementIsCutByAPressWhichStaysForTheMenu) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("abc/title.wav", 500)})));
    struct Case {
        const char* what;
        uint8_t key;
        bool cuts;
        bool interrupted;
    };
    const Case cases[] = {{"letter A", common::keys::A, true, true},
                          {"down", Down, true, true},
                          {"F1", common::keys::F1, true, true},
                          {"F12 skips it and is taken", F12, true, false},
                          {"Shift is a level and cuts nothing", common::keys::LeftShift, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vplat::Reset();
        common::ResetKeyState();
        vplat::SetKey(Enter, true);  // still held from the menu choice: no new press
        common::PollKeyboard();
        vplat::KeyUp(Enter, 50);
        vplat::Tap(c.key, 200);
        modPAK::AnnouncePakSound("abc/title.wav");
        const auto plays = Events("play");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0]->time, 0u) << "the key that asked for it does not hold it back";
        EXPECT_EQ(common::SoundInterrupted, c.interrupted);
        const vplat::SoundEvent* stop = FirstEvent("stop", common::CurrentSound);
        if (c.cuts) {
            ASSERT_NE(stop, nullptr);
            EXPECT_EQ(stop->time, 200u);
        } else {
            EXPECT_EQ(stop, nullptr);
            EXPECT_GT(vplat::Clock(), 200u);
        }
        common::PollKeyboard();
        EXPECT_EQ(common::KeyPressed(c.key, 0), c.interrupted) << "a cutting press is the menu's next";
    }
}

TEST_F(PakTest, AnnouncementPlaysToTheEndAndReplacesTheCurrentSound) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("abc/title.wav", 30), Entry("abc/1.wav", 500)})));
    modPAK::PlayPakSound("abc/1.wav", 0, false, 22050, 1);
    const common::SoundBuffer before = common::CurrentSound;
    modPAK::AnnouncePakSound("abc/title.wav");
    EXPECT_NE(FirstEvent("release", before), nullptr);
    EXPECT_FALSE(common::SoundInterrupted);
    EXPECT_EQ(sound_device::Format(common::CurrentSound).channels, 1);
    EXPECT_EQ(sound_device::Format(common::CurrentSound).sampleRate, 22050u);
    EXPECT_GE(vplat::Clock(), 30u);
    EXPECT_LE(vplat::Clock(), 33u);
}

TEST_F(PakTest, AnnouncementOfAMissingNameIsSilentAndUninterrupted) {
    ASSERT_TRUE(OpenArchive(Archive({Entry("abc/title.wav", 30)})));
    common::SoundInterrupted = true;
    vplat::SetKey(Enter, true);
    common::PollKeyboard();
    modPAK::AnnouncePakSound("abc/none.wav");
    EXPECT_FALSE(common::SoundInterrupted);
    EXPECT_TRUE(vplat::SoundTrace().empty());
    EXPECT_EQ(vplat::Clock(), 0u);  // returned at once, without waiting for Enter
}

// ---- damaged archives ---------------------------------------------------------------

// What the game does with an archive it cannot use: one message naming the file, an empty
// directory, and silence wherever a theme sound was asked for.
TEST_F(PakTest, UnusableArchivesLeaveAnEmptyDirectory) {
    const auto good = Archive({Entry("sounds/error.wav", 10)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    auto patched = [&](int32_t dirOffset, int32_t dirSize) {
        auto b = good;
        SetHeader(b, dirOffset, dirSize);
        return b;
    };
    const Case cases[] = {
        {"shorter than the header", {0x54, 0x50, 0x41, 0x4B, 12}, "too short"},
        {"empty file", {}, "too short"},
        {"directory past the end", patched(static_cast<int32_t>(good.size()), 64), "outside the file"},
        {"directory running over the end", patched(pakfmt::kHeaderSize, 64 * 1000), "outside the file"},
        {"negative directory offset", patched(-64, 64), "outside the file"},
        {"negative directory size", patched(pakfmt::kHeaderSize, -64), "outside the file"},
        {"huge directory size", patched(pakfmt::kHeaderSize, INT32_MAX), "outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vplat::Reset();
        // A directory from an earlier archive must not survive a failed open.
        ASSERT_TRUE(OpenArchive(good));
        ASSERT_EQ(modPAK::PakEntryCount, 1);
        EXPECT_FALSE(OpenArchive(c.bytes));
        ASSERT_EQ(vplat::Messages().size(), 1u);
        EXPECT_NE(vplat::Messages()[0].text.find(c.message), std::string::npos) << vplat::Messages()[0].text;
        EXPECT_NE(vplat::Messages()[0].text.find((FolderName() + "/themes.des")), std::string::npos);
        EXPECT_EQ(modPAK::PakEntryCount, 0);
        modPAK::PlayPakSound("sounds/error.wav", 0, true, 22050, 1);
        modPAK::AnnouncePakSound("sounds/error.wav");
        EXPECT_TRUE(Events("create").empty());
    }
}

TEST_F(PakTest, MissingArchiveIsReportedByName) {
    EXPECT_FALSE(modPAK::OpenPak("themes.des"));
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_NE(vplat::Messages()[0].text.find((FolderName() + "/themes.des") + " cannot be opened"),
              std::string::npos);
    EXPECT_EQ(modPAK::PakEntryCount, 0);
    modPAK::PlayPakSound("sounds/error.wav", 0, true, 22050, 1);
    EXPECT_TRUE(vplat::SoundTrace().empty());
}

TEST_F(PakTest, MoreThan4097EntriesKeepsTheFirst4097) {
    const int records = 4100;
    const auto payload = Payload(300);
    const int32_t dataOffset = pakfmt::kHeaderSize + records * pakfmt::kEntrySize;
    std::vector<uint8_t> b(static_cast<size_t>(dataOffset) + payload.size());
    std::copy(payload.begin(), payload.end(), b.begin() + dataOffset);
    pakfmt::EncodeHeader(b.data(), pakfmt::Header{pakfmt::kHeaderSize, records * pakfmt::kEntrySize});
    for (int i = 0; i < records; ++i)
        pakfmt::EncodeEntry(b.data() + pakfmt::kHeaderSize + i * pakfmt::kEntrySize,
                            "e" + std::to_string(i) + ".wav", dataOffset, 300);
    ASSERT_TRUE(OpenArchive(b));
    EXPECT_EQ(modPAK::PakEntryCount, 4097);
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_NE(vplat::Messages()[0].text.find("4100"), std::string::npos);
    EXPECT_NE(vplat::Messages()[0].text.find("4097"), std::string::npos);
    modPAK::PlayPakSound("e4096.wav", 0, false, 22050, 1);
    modPAK::PlayPakSound("e4097.wav", 0, false, 22050, 1);
    EXPECT_EQ(Created(), std::vector<std::string>{"e4096.wav"});
}

// Entries that cannot give a sound are named once at open; asking for them is silent, and
// the other entries play.
TEST_F(PakTest, BadEntriesAreNamedAndStaySilent) {
    auto archive = Archive({Entry("good.wav", 10), {"short.wav", Payload(200)}, {"announce-only.wav", Payload(244)},
                            Entry("past.wav", 10), Entry("negative.wav", 10), Entry("wrapping.wav", 10)});
    const int32_t size = static_cast<int32_t>(archive.size());
    SetOffsetLength(archive, 3, size - 100, 400);
    SetOffsetLength(archive, 4, 100, INT32_MIN + 5);
    SetOffsetLength(archive, 5, INT32_MAX - 10, 400);
    ASSERT_TRUE(OpenArchive(archive));
    EXPECT_EQ(modPAK::PakEntryCount, 6);
    ASSERT_EQ(vplat::Messages().size(), 1u);
    const std::string& text = vplat::Messages()[0].text;
    for (const char* name : {"short.wav", "announce-only.wav", "past.wav", "negative.wav", "wrapping.wav"})
        EXPECT_NE(text.find(std::string("\"") + name + "\""), std::string::npos) << name;
    EXPECT_EQ(text.find("good.wav"), std::string::npos);

    for (const char* name : {"short.wav", "announce-only.wav", "past.wav", "negative.wav", "wrapping.wav"}) {
        modPAK::PlayPakSound(name, 0, true, 22050, 1);
        common::SoundBuffer b = 0;
        modPAK::LoadPakSound(b, name, 22050, 1);
        EXPECT_EQ(b, 0) << name;
    }
    for (const char* name : {"short.wav", "past.wav", "negative.wav", "wrapping.wav"}) modPAK::AnnouncePakSound(name);
    EXPECT_TRUE(Events("create").empty());
    // An entry of 201 to 244 bytes still has a positive announcement buffer.
    modPAK::AnnouncePakSound("announce-only.wav");
    modPAK::PlayPakSound("good.wav", 0, true, 22050, 1);
    EXPECT_EQ(Created(), (std::vector<std::string>{"announce-only.wav", "good.wav"}));
    EXPECT_EQ(Events("create")[0]->value, 44);
    EXPECT_EQ(vplat::Messages().size(), 1u);
}

TEST_F(PakTest, ArchiveCutShortAfterOpeningIsReported) {
    // Entries larger than any read-ahead, so the reads reach the file itself.
    auto archive = Archive({Entry("a.wav", 500), Entry("b.wav", 500)});
    ASSERT_TRUE(OpenArchive(archive));
    std::filesystem::resize_file(Folder() / "themes.des", archive.size() - 300);
    modPAK::PlayPakSound("b.wav", 0, true, 22050, 1);
    EXPECT_TRUE(Events("create").empty());
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_NE(vplat::Messages()[0].text.find("\"b.wav\""), std::string::npos);
    modPAK::PlayPakSound("a.wav", 0, true, 22050, 1);
    EXPECT_EQ(Created(), std::vector<std::string>{"a.wav"});
}

// ---- the builder --------------------------------------------------------------------

// Recordings in every accepted shape come out with the same canonical header, their
// samples and the silent tail the player drops.
TEST_F(PakTest, BuilderRewritesHeadersCanonically) {
    using namespace testwav;
    const std::vector<int16_t> samples = {1, -2, 3, -4, 5, -6};
    const std::string data = Samples(samples);
    const std::string extensible = ExtensibleFmt(2, 22050);
    std::string fmtWithExtra = Fmt(1, 2, 22050, 16);
    Put16(fmtWithExtra, 0);
    struct Case {
        const char* what;
        std::string wav;
    };
    const Case cases[] = {
        {"plain", Pcm16(2, 22050, samples)},
        {"list chunk first", Riff(Chunk("LIST", "INFOabc") + Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", data))},
        {"data before fmt", Riff(Chunk("data", data) + Chunk("fmt ", Fmt(1, 2, 22050, 16)))},
        {"18-byte fmt", Riff(Chunk("fmt ", fmtWithExtra) + Chunk("data", data))},
        {"extensible", Riff(Chunk("fmt ", extensible) + Chunk("data", data))},
        {"odd trailing byte", Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", data + "\x7f"))},
        {"partial frame", Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", data + "\x7f\x7f"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Folder() / "src");
        WriteFile("src/sub/x.wav", c.wav);
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(pakfmt::PackFolder(FolderName() + "/src", out, error)) << error;
        const pakfmt::Header h = pakfmt::DecodeHeader(out.data());
        ASSERT_EQ(h.directorySize, pakfmt::kEntrySize);
        const pakfmt::Entry e = pakfmt::DecodeEntry(out.data() + h.directoryOffset);
        EXPECT_EQ(e.name, "sub/x.wav");
        ASSERT_EQ(e.length, 44 + 12 + pakfmt::kTailPadding);
        ASSERT_EQ(static_cast<size_t>(e.offset + e.length), out.size());
        const std::string expectedHead = Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) +
                                              Chunk("data", data + std::string(pakfmt::kTailPadding, '\0')));
        EXPECT_EQ(std::string(out.begin() + e.offset, out.end()), expectedHead);
    }
}

TEST_F(PakTest, BuilderRejectsRecordingsTheGameCannotPlay) {
    using namespace testwav;
    struct Case {
        const char* what;
        std::string wav;
        const char* reason;
    };
    const Case cases[] = {
        {"8-bit", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 8)) + Chunk("data", "abcd")), "not 16-bit PCM"},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 24)) + Chunk("data", "abcdef")), "not 16-bit PCM"},
        {"float", Riff(Chunk("fmt ", Fmt(3, 1, 22050, 32)) + Chunk("data", "abcd")), "not 16-bit PCM"},
        {"three channels", Riff(Chunk("fmt ", Fmt(1, 3, 22050, 16)) + Chunk("data", "abcdef")), "3 channels"},
        {"no data", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16))), "no data chunk"},
        {"no format", Riff(Chunk("data", "abcd")), "no format chunk"},
        {"cut short", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) + Chunk("data", "abcd", 4000)), "past the end"},
        {"not a wav", "hello, world", "not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Folder() / "src");
        WriteFile("src/good.wav", Pcm16(1, 22050, {1, 2}));
        WriteFile("src/theme/bad.WAV", c.wav);
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(pakfmt::PackFolder(FolderName() + "/src", out, error));
        EXPECT_NE(error.find("bad.WAV"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(PakTest, BuilderRefusesNamesTheGameCouldNotFind) {
    std::vector<uint8_t> out;
    std::string error;
    // Two names apart only in letter case exist only where the file system keeps case.
    if (!CaseBlindFolder()) {
        WriteFile("src/Abc/1.wav", testwav::Pcm16(1, 22050, {1}));
        WriteFile("src/abc/1.wav", testwav::Pcm16(1, 22050, {1}));
        EXPECT_FALSE(pakfmt::PackFolder(FolderName() + "/src", out, error));
        EXPECT_NE(error.find("letter case"), std::string::npos) << error;
    }

    for (const std::string& name : {std::string(57, 'n'), std::string(" lead.wav"), std::string()}) {
        EXPECT_FALSE(pakfmt::BuildPak({{name, Payload(300)}}, out, error)) << name;
    }
    std::vector<pakfmt::Item> many(4098, pakfmt::Item{"a.wav", {}});
    EXPECT_FALSE(pakfmt::BuildPak(many, out, error));
    EXPECT_NE(error.find("4097"), std::string::npos) << error;
}

// A folder of recordings packed by the builder plays back sample for sample.
TEST_F(PakTest, PackedFolderPlaysItsRecordings) {
    WriteFile("src/numbers/title.wav", MonoWav(441, 500));
    WriteFile("src/sounds/error.wav", MonoWav(100, -300));
    WriteFile("src/notes.txt", "not a recording");
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(pakfmt::PackFolder(FolderName() + "/src", out, error)) << error;
    ASSERT_TRUE(OpenArchive(out));
    ASSERT_EQ(modPAK::PakEntryCount, 2);
    EXPECT_EQ(modPAK::PakDirectory[0].name, "numbers/title.wav");
    EXPECT_EQ(modPAK::PakDirectory[1].name, "sounds/error.wav");

    vplat::CaptureAudio(true);
    modPAK::PlayPakSound("NUMBERS/Title.wav", 0, true, 22050, 1);
    vplat::CaptureAudio(false);
    EXPECT_EQ(sound_device::SizeBytes(common::CurrentSound), 441u * 2);
    const auto& c = vplat::CapturedAudio();
    ASSERT_GE(c.size(), 441u * 2);
    for (size_t i = 0; i < 441; ++i) ASSERT_EQ(c[2 * i], static_cast<int16_t>(500 + i)) << i;
}

}  // namespace

namespace {

TEST_F(PakTest, EveryEntryTheGameAsksForIsCheckedAtOpenAndAMissingOneReportedOnce) {
    common::LoadThemeList();
    std::vector<pakfmt::Item> items{Entry("sounds/error.wav", 40)};
    for (const std::string& theme : common::ThemeList) {
        for (const char* part : {"title", "loop"}) items.push_back(Entry(theme + part + ".wav", 40));
        for (char c : std::string("0123456789ABCDEFG")) items.push_back(Entry(theme + c + ".wav", 40));
    }
    ASSERT_TRUE(OpenArchive(Archive(items)));
    EXPECT_EQ(modPAK::CheckThemeEntries(), 0);
    EXPECT_TRUE(vplat::Messages().empty());

    // One name with a flipped byte: that sound would be silent without a word.
    const std::string lost = items[5].name;
    items[5].name[8] ^= 0x40;  // "numbers/2.wav" -> "numbers/r.wav"
    ASSERT_TRUE(OpenArchive(Archive(items)));
    EXPECT_EQ(modPAK::CheckThemeEntries(), 1);
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_NE(vplat::Messages()[0].text.find("\"" + lost + "\""), std::string::npos) << vplat::Messages()[0].text;
    std::ifstream log(common::ErrorLogPath());
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("The sound files are damaged"), std::string::npos) << logged;
}

}  // namespace
