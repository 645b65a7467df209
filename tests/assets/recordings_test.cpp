// The recordings: assets/manifest is the one list of every sound the game plays, read by
// assets/make_sounds alone, which lists it for the build. These tests hold that list against
// the names the code asks for, and every made recording against the format the game reads
// (16-bit PCM, 22050 Hz, 44-byte header).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/playback.h"
#include "audio/speech.h"
#include "audio/words.h"
#include "common/wav.h"
#include "platform/virtual/virtual_platform.h"
#include "support/virtual_fixture.h"
#include "support/wav.h"

namespace fs = std::filesystem;

namespace {

const std::string kSymbols = "123456789ABCDEFG";
constexpr int kRate = 22050;
constexpr size_t kWavHeader = wav::kPlainHeaderSize;
constexpr size_t kPakTail = 200;  // bytes of an archive entry the game never plays

// One line of the manifest, as assets/make_sounds lists it for the build.
struct Recording {
    std::string path;
    std::string store;  // "file" or "pak"
    std::string kind;
    int maxMs = 0;
    std::string words;  // what it says; empty for a recording that is not spoken
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const std::vector<Recording>& Manifest() {
    static const std::vector<Recording> list = {
#include "assets/recordings.inc"
    };
    return list;
}

const Recording* Find(const std::string& path) {
    const std::string want = Lower(path);
    for (const auto& r : Manifest())
        if (Lower(r.path) == want) return &r;
    return nullptr;
}

// Every spoken recording is also made at the faster speech speeds 1..3: loose files under
// sounds/speedN/, archive entries under speedN/.
constexpr int kSpeechSpeeds = 4;

bool Spoken(const Recording& r) { return !r.words.empty(); }

std::string AtSpeed(const Recording& r, int speed) {
    if (speed == 0) return r.path;
    return (r.store == "pak" ? "speed" : "sounds/speed") + std::to_string(speed) + "/" + r.path;
}

// The manifest line a made file or archive entry belongs to, at whatever speed.
const Recording* FindMade(const std::string& path) {
    if (const Recording* r = Find(path)) return r;
    for (int speed = 1; speed < kSpeechSpeeds; ++speed) {
        for (const std::string prefix : {"speed", "sounds/speed"}) {
            const std::string head = prefix + std::to_string(speed) + "/";
            if (Lower(path).rfind(head, 0) != 0) continue;
            const Recording* r = Find(path.substr(head.size()));
            if (r && Spoken(*r) && Lower(AtSpeed(*r, speed)) == Lower(path)) return r;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- the sources

// String literals of a C++ source, unescaped, with "\" turned into "/" as the game's
// paths are joined. Comments and character literals are skipped.
std::vector<std::string> StringLiterals(const std::string& src) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'') {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
            ++i;
        } else if (c == '"' && i > 0 && src[i - 1] == 'R' &&
                   (i < 2 || !(std::isalnum(static_cast<unsigned char>(src[i - 2])) || src[i - 2] == '_'))) {
            // A raw string R"delim(...)delim": taken as it stands, no escapes.
            const size_t open = src.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
            const size_t end = src.find(close, open);
            if (end == std::string::npos) break;
            std::string lit = src.substr(open + 1, end - open - 1);
            std::replace(lit.begin(), lit.end(), '\\', '/');
            out.push_back(lit);
            i = end + close.size();
        } else if (c == '"') {
            std::string lit;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) ++i;
                lit += src[i];
            }
            ++i;
            std::replace(lit.begin(), lit.end(), '\\', '/');
            out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

struct SourceFile {
    std::string name;
    std::string text;
};

std::vector<SourceFile> Sources() {
    std::vector<SourceFile> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TAVIMO_SOURCE_DIR) / "src")) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        out.push_back({fs::relative(e.path(), TAVIMO_SOURCE_DIR).generic_string(), ss.str()});
    }
    return out;
}

bool EndsWithWav(const std::string& s) { return s.size() >= 4 && Lower(s.substr(s.size() - 4)) == ".wav"; }

bool AnyPathStartsWith(const std::string& prefix) {
    const std::string p = Lower(prefix);
    for (const auto& r : Manifest())
        if (Lower(r.path).rfind(p, 0) == 0) return true;
    return false;
}

bool AnyPathEndsWith(const std::string& suffix) {
    const std::string s = Lower(suffix);
    for (const auto& r : Manifest()) {
        const std::string p = Lower(r.path);
        if (p.size() >= s.size() && p.compare(p.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

TEST(RecordingNames, LiteralScannerFindsTheNamesAndOnlyThem) {
    const std::string src = R"src(
        // PlaySoundNP("sounds\\commented.wav") is not code
        /* nor "sounds\\blocked.wav" */
        char q = '"'; char b = '\\';
        PlaySoundNP("sounds\\bell.wav", 0, true);
        Announcement("say \"quoted\" here");
        auto raw = R"x(sounds\raw.wav)x";
        std::string FOR"next.wav";
    )src";
    const std::vector<std::string> want = {"sounds/bell.wav", "say \"quoted\" here", "sounds/raw.wav", "next.wav"};
    EXPECT_EQ(StringLiterals(src), want);
}

TEST(RecordingNames, EverySoundNameInTheSourcesIsInTheManifest) {
    ASSERT_FALSE(Manifest().empty());
    for (const SourceFile& f : Sources()) {
        const auto literals = StringLiterals(f.text);
        // Folders that names built at run time are joined to ("sounds/numbers/", "abc/").
        std::vector<std::string> folders;
        for (const auto& l : literals)
            if (!l.empty() && l.back() == '/' && l.front() != '/') folders.push_back(l);
        for (const auto& l : literals) {
            if (EndsWithWav(l)) {
                if (l.size() == 4) continue;  // ".wav" alone
                if (l.find('/') == std::string::npos) {
                    // A bare file name: it must exist in one of this file's folders, or in
                    // some folder when the file names none.
                    bool found = false;
                    for (const auto& d : folders) found = found || Find(d + l) != nullptr;
                    if (folders.empty() || !found) found = found || AnyPathEndsWith("/" + l);
                    EXPECT_TRUE(found) << f.name << ": \"" << l << "\" names no recording of the manifest";
                } else if (l.front() == '/') {
                    EXPECT_TRUE(AnyPathEndsWith(l)) << f.name << ": \"" << l << "\" ends no path of the manifest";
                } else {
                    EXPECT_NE(Find(l), nullptr) << f.name << ": \"" << l << "\" is not in the manifest";
                }
            } else if (l.rfind("sounds/", 0) == 0 || l.rfind("system/", 0) == 0) {
                // The start of a name completed at run time ("sounds/beep" + i + ".wav").
                EXPECT_TRUE(AnyPathStartsWith(l)) << f.name << ": no recording begins with \"" << l << "\"";
            }
        }
    }
}

TEST(RecordingNames, EveryMenuTheSourcesRunHasItsTitleAndItems) {
    const std::regex call(R"re(RunMenu\(\s*"([^"]+)"\s*,\s*([A-Za-z0-9_:]+))re");
    int menus = 0;
    for (const SourceFile& f : Sources()) {
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), call), end; it != end; ++it) {
            std::string folder = (*it)[1];
            std::string folderPath;
            for (size_t i = 0; i < folder.size(); ++i) {
                if (folder[i] == '\\' && i + 1 < folder.size() && folder[i + 1] == '\\') ++i;
                folderPath += folder[i] == '\\' ? '/' : folder[i];
            }
            const std::string last = (*it)[2];
            // With a named constant for the last item, at least the first item must exist.
            const int lastItem = std::all_of(last.begin(), last.end(), ::isdigit) ? std::stoi(last) : 0;
            ++menus;
            EXPECT_NE(Find(folderPath + "/title.wav"), nullptr) << f.name << ": " << folderPath << " has no title";
            for (int i = 0; i <= lastItem; ++i)
                EXPECT_NE(Find(folderPath + "/item" + std::to_string(i) + ".wav"), nullptr)
                    << f.name << ": " << folderPath << " has no item " << i;
        }
    }
    if (menus == 0) GTEST_SKIP() << "no RunMenu call in src/ yet";
}

TEST(RecordingNames, EveryThemeHasItsTitleLoopAndSeventeenCellSounds) {
    common::LoadThemeList();
    for (const std::string& theme : common::ThemeList) {
        ASSERT_FALSE(theme.empty());
        std::vector<std::pair<std::string, std::string>> wanted = {{"title.wav", "title"}, {"loop.wav", "loop"},
                                                                    {"0.wav", "cell"}};
        for (char s : kSymbols) wanted.push_back({std::string(1, s) + ".wav", "cell"});
        for (const auto& [name, kind] : wanted) {
            const Recording* r = Find(theme + name);
            ASSERT_NE(r, nullptr) << theme + name << " is not in the manifest";
            EXPECT_EQ(r->store, "pak") << r->path << " must be in the archive";
            EXPECT_EQ(r->kind, kind) << r->path;
        }
    }
    const Recording* error = Find("sounds/error.wav");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->store, "pak");
}

// The system speech says the words the recordings were made from: one table for both.
// Every spoken recording the game can announce has its words there, cells and effects none.
TEST(RecordingNames, EverySpokenRecordingHasItsWordsForTheSystemSpeech) {
    ASSERT_FALSE(Manifest().empty());
    size_t spoken = 0;
    for (const Recording& r : Manifest()) {
        const bool words = Spoken(r) && r.kind != "cell";
        if (!words) {
            EXPECT_EQ(common::WordsOf(r.path), "") << r.path << " (" << r.kind << ") is not a word";
            continue;
        }
        ++spoken;
        const std::string& text = r.words;
        EXPECT_EQ(common::WordsOf(r.path), text) << r.path;
        // As the game names it: "\" separators, or a faster take.
        std::string gameName = r.path;
        std::replace(gameName.begin(), gameName.end(), '/', '\\');
        EXPECT_EQ(common::WordsOf(gameName), text) << gameName;
        const std::string faster = r.store == "pak" ? "speed2/" + r.path : "sounds/speed2/" + r.path;
        EXPECT_EQ(common::WordsOf(faster), text) << faster;
    }
    EXPECT_EQ(common::WordTable().size(), spoken) << "the table holds the spoken recordings and nothing else";
}

// The names the number speaker, the speller and the standard sounds build at run time,
// taken from the code itself: every loose file the manifest lists is laid out as a tiny
// recording, and whatever the code asks for beyond them ends in an error message.
class RuntimeNames : public VirtualTest {};

TEST_F(RuntimeNames, NumbersSpellingAndStandardSoundsAskOnlyForListedFiles) {
    const std::string tiny = testwav::Pcm16(1, kRate, std::vector<int16_t>(40, 1000));
    for (const auto& r : Manifest())
        if (r.store == "file") WriteFile(r.path, tiny);

    try {
        common::LoadStandardSounds();
        for (int32_t n : {0, 1, 7, 10, 13, 19, 20, 21, 45, 99, 100, 101, 110, 999, 1000, 1100, 12345, 21000, 110000,
                          1000000, 20000000, 1000001000, INT_MAX, -1, -15, -12345, INT_MIN})
            common::SayNumber(n);
        for (int i = 0; i < 100; ++i) common::SayNumber(i);
        common::SpellText("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789-.");
    } catch (const vplat::ProgramEnded&) {
        ADD_FAILURE() << "the program ended: a sound it asked for is missing";
    }
    for (const auto& m : vplat::Messages()) ADD_FAILURE() << "message: " << m.text;

    const std::string prefix = Folder().string() + "/";
    std::set<std::string> asked;
    for (const auto& e : vplat::SoundTrace()) {
        if (e.op != "create") continue;
        std::string name = e.name.rfind(prefix, 0) == 0 ? e.name.substr(prefix.size()) : e.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        asked.insert(name);
    }
    EXPECT_GT(asked.size(), 60u) << "the code asked for too few sounds to have spoken every number word";
    for (const auto& name : asked) {
        const Recording* r = Find(name);
        ASSERT_NE(r, nullptr) << name << " is asked for but not in the manifest";
        EXPECT_EQ(r->store, "file") << name;
    }
}

// ---------------------------------------------------------------- the recordings

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using wav::Le16;
using wav::Le32;

// Gated loudness in dBFS: the mean power of the 10 ms windows within 20 dB of the loudest.
double Loudness(const std::vector<int16_t>& s, int channels) {
    const size_t win = 220 * static_cast<size_t>(channels);
    std::vector<double> powers;
    for (size_t i = 0; i + win <= s.size(); i += win) {
        double p = 0;
        for (size_t k = i; k < i + win; ++k) p += (s[k] / 32768.0) * (s[k] / 32768.0);
        powers.push_back(p / static_cast<double>(win));
    }
    if (powers.empty()) return -200;
    const double gate = *std::max_element(powers.begin(), powers.end()) / 100;
    double sum = 0;
    int n = 0;
    for (double p : powers)
        if (p >= gate) sum += p, ++n;
    return 10 * std::log10(sum / n + 1e-20);
}

// Checks one recording: the bytes of its WAV file, of which the game plays the data less
// `unplayed` bytes at the end. Returns what is wrong, empty when all is well.
std::string CheckRecording(const Recording& r, const std::vector<uint8_t>& w, size_t unplayed,
                           double* loudness = nullptr) {
    std::ostringstream bad;
    if (w.size() < kWavHeader + unplayed + 2) return "too short to hold a sound";
    const uint8_t* p = w.data();
    const int channels = r.kind == "loop" ? 2 : 1;
    wav::Pcm16 pcm;
    std::string why;
    if (!wav::Parse(p, w.size(), pcm, why)) return why;
    // The game skips the header by its size: it must be the very header the writer makes.
    uint8_t plain[kWavHeader];
    wav::PutPlainHeader(plain, pcm.channels, pcm.sampleRate, static_cast<uint32_t>(w.size() - kWavHeader));
    if (std::memcmp(p, plain, kWavHeader) != 0) bad << "not a plain WAV with a 44-byte header; ";
    if (pcm.sampleRate != kRate) bad << "not " << kRate << " Hz; ";
    if (pcm.channels != channels) bad << (channels == 2 ? "not stereo; " : "not mono; ");
    if (!bad.str().empty()) return bad.str();

    const size_t bytes = (w.size() - kWavHeader - unplayed) & ~size_t(1);
    std::vector<int16_t> s(bytes / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(Le16(p + kWavHeader + 2 * i));
    const size_t frames = s.size() / channels;
    const double ms = 1000.0 * static_cast<double>(frames) / kRate;

    // The manifest may tighten these limits, never loosen them.
    int limit = r.maxMs;
    if (r.kind == "cell") limit = std::min(limit, 400);
    if (r.kind == "number") limit = std::min(limit, 650);
    if (ms > limit) bad << "lasts " << ms << " ms, more than " << limit << "; ";

    for (int c = 0; c < channels; ++c) {
        int peak = 0;
        for (size_t i = c; i < s.size(); i += channels) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (peak < 328) bad << "silent (channel " << c << " peaks at " << peak << "); ";
    }
    size_t lead = 0;
    while (lead < s.size() && std::abs(static_cast<int>(s[lead])) < 100) ++lead;
    if (lead / channels > kRate / 100) bad << "starts with " << 1000.0 * (lead / channels) / kRate << " ms of silence; ";

    if (r.kind == "loop" && frames > 32) {
        // A seamless loop: the step from its last frame back to its first is no bigger
        // than the steps around it on either side.
        for (int c = 0; c < channels; ++c) {
            auto at = [&](size_t f) { return static_cast<int>(s[f * channels + c]); };
            int near = 0;
            for (size_t f = 1; f <= 8; ++f) {
                near = std::max(near, std::abs(at(f) - at(f - 1)));
                near = std::max(near, std::abs(at(frames - f) - at(frames - f - 1)));
            }
            const int wrap = std::abs(at(0) - at(frames - 1));
            if (wrap > 2 * near + 16)
                bad << "clicks where it repeats (channel " << c << ": a step of " << wrap << " between steps of "
                    << near << "); ";
        }
    }
    if (loudness) *loudness = Loudness(s, channels);
    return bad.str();
}

struct PakEntry {
    std::string name;
    uint32_t offset, length;
};

std::vector<PakEntry> ReadPakDirectory(const std::vector<uint8_t>& pak) {
    std::vector<PakEntry> out;
    if (pak.size() < 12) return out;
    const uint32_t dirOffset = Le32(pak.data() + 4), dirSize = Le32(pak.data() + 8);
    for (uint32_t k = 0; k + 1 <= dirSize / 64; ++k) {
        const size_t at = static_cast<size_t>(dirOffset) + 64 * k;
        if (at + 64 > pak.size()) break;
        const char* name = reinterpret_cast<const char*>(pak.data() + at);
        out.push_back({std::string(name, strnlen(name, 56)), Le32(pak.data() + at + 56), Le32(pak.data() + at + 60)});
    }
    return out;
}

fs::path AssetDir() { return fs::path(TAVIMO_ASSET_DIR); }

bool AssetsMade() {
    if (fs::exists(AssetDir() / "themes.des")) return true;
    for (const auto& r : Manifest())
        if (r.store == "file" && fs::exists(AssetDir() / r.path)) return true;
    return false;
}

#define SKIP_UNLESS_MADE()                                                                           \
    if (!AssetsMade())                                                                               \
    GTEST_SKIP() << "the recordings were not made in " << AssetDir()                                 \
                 << " (configure with -DTAVIMO_ASSETS=ON and build the assets target)"

TEST(CheckRecording, CatchesTheFaultsOfAMadeFile) {
    // The checker itself, on small fixtures: each fault must be named.
    auto wav = [](int channels, int rate, const std::vector<int16_t>& s) {
        const std::string b = testwav::Pcm16(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), s);
        return std::vector<uint8_t>(b.begin(), b.end());
    };
    std::vector<int16_t> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.3));
    std::vector<int16_t> late(2205 + 441, 0);
    std::copy(tone.begin(), tone.end(), late.begin() + 441);
    std::vector<int16_t> longer(22050 * 45 / 100);
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = tone[i % tone.size()];
    std::vector<int16_t> stereo(2 * 2205);
    for (size_t i = 0; i < 2205; ++i) stereo[2 * i] = stereo[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(i * 2 * std::numbers::pi * 10 / 2205.0));
    std::vector<int16_t> clicky = stereo;
    for (size_t i = 0; i < 50; ++i) clicky[clicky.size() - 1 - i] = 20000;

    const Recording cell{"x/1.wav", "pak", "cell", 400, "one"};
    const Recording loop{"x/loop.wav", "pak", "loop", 1000, ""};
    struct Case {
        const char* what;
        Recording r;
        std::vector<uint8_t> bytes;
        const char* expect;  // part of the complaint, "" for none
    };
    const Case cases[] = {
        {"good cell", cell, wav(1, 22050, tone), ""},
        {"wrong rate", cell, wav(1, 44100, tone), "22050 Hz"},
        {"stereo cell", cell, wav(2, 22050, stereo), "not mono"},
        {"mono loop", loop, wav(1, 22050, tone), "not stereo"},
        {"silent", cell, wav(1, 22050, std::vector<int16_t>(2205, 3)), "silent"},
        {"late start", cell, wav(1, 22050, late), "ms of silence"},
        {"too long a cell", cell, wav(1, 22050, longer), "more than 400"},
        {"seamless loop", loop, wav(2, 22050, stereo), ""},
        {"loop with a click", loop, wav(2, 22050, clicky), "clicks"},
    };
    for (const Case& c : cases) {
        const std::string why = CheckRecording(c.r, c.bytes, 0);
        if (std::string(c.expect).empty())
            EXPECT_EQ(why, "") << c.what;
        else
            EXPECT_NE(why.find(c.expect), std::string::npos) << c.what << ": " << why;
    }
    // A WAV with an extra chunk before the data has no 44-byte header.
    const std::string extra = testwav::Riff(testwav::Chunk("fmt ", testwav::Fmt(1, 1, 22050, 16)) +
                                            testwav::Chunk("LIST", "info") +
                                            testwav::Chunk("data", testwav::Samples(tone)));
    EXPECT_NE(CheckRecording(cell, std::vector<uint8_t>(extra.begin(), extra.end()), 0).find("44-byte"),
              std::string::npos);
}

TEST(Recordings, EveryLooseFileIsMadeInTheGameFormat) {
    SKIP_UNLESS_MADE();
    for (const auto& r : Manifest()) {
        if (r.store != "file") continue;
        const fs::path file = AssetDir() / r.path;
        if (!fs::exists(file)) {
            ADD_FAILURE() << r.path << " was not made";
            continue;
        }
        EXPECT_EQ(CheckRecording(r, ReadBytes(file), 0), "") << r.path;
    }
}

TEST(Recordings, EveryArchiveEntryIsMadeInTheGameFormat) {
    SKIP_UNLESS_MADE();
    const auto pak = ReadBytes(AssetDir() / "themes.des");
    ASSERT_FALSE(pak.empty()) << "themes.des was not made";
    const auto dir = ReadPakDirectory(pak);
    std::map<std::string, PakEntry> byName;
    for (const auto& e : dir) {
        EXPECT_NE(FindMade(e.name), nullptr) << "themes.des holds " << e.name << ", which the manifest does not list";
        byName.emplace(Lower(e.name), e);
    }
    for (const auto& r : Manifest()) {
        if (r.store != "pak") continue;
        const auto it = byName.find(Lower(r.path));
        if (it == byName.end()) {
            ADD_FAILURE() << r.path << " is not in themes.des";
            continue;
        }
        const PakEntry& e = it->second;
        EXPECT_GE(e.length, 245u) << r.path << ": the game needs at least 245 bytes";
        if (static_cast<uint64_t>(e.offset) + e.length > pak.size()) {
            ADD_FAILURE() << r.path << " reaches past the end of themes.des";
            continue;
        }
        const std::vector<uint8_t> bytes(pak.begin() + e.offset, pak.begin() + e.offset + e.length);
        EXPECT_EQ(CheckRecording(r, bytes, kPakTail), "") << r.path;
    }
}

// Milliseconds from the first to the last 10 ms window within 20 dB of the loudest: how
// long the words themselves last, without their quiet ending.
double SpokenMs(const std::vector<uint8_t>& w, size_t unplayed) {
    std::vector<double> powers;
    const size_t end = w.size() - unplayed;
    for (size_t at = kWavHeader; at + 2 * 220 <= end; at += 2 * 220) {
        double p = 0;
        for (size_t k = at; k < at + 2 * 220; k += 2) {
            const double v = static_cast<int16_t>(Le16(w.data() + k)) / 32768.0;
            p += v * v;
        }
        powers.push_back(p);
    }
    if (powers.empty()) return 0;
    const double gate = *std::max_element(powers.begin(), powers.end()) / 100;
    size_t first = powers.size(), last = 0;
    for (size_t i = 0; i < powers.size(); ++i) {
        if (powers[i] < gate) continue;
        first = std::min(first, i);
        last = i;
    }
    return 10.0 * static_cast<double>(last - first + 1);
}

TEST(Recordings, EverySpokenRecordingIsMadeAtEverySpeechSpeedAndIsShorterThanAtItsOwnPace) {
    SKIP_UNLESS_MADE();
    const auto pak = ReadBytes(AssetDir() / "themes.des");
    std::map<std::string, PakEntry> byName;
    for (const auto& e : ReadPakDirectory(pak)) byName.emplace(Lower(e.name), e);
    int spoken = 0;
    for (const auto& r : Manifest()) {
        if (!Spoken(r)) continue;
        ++spoken;
        double natural = 0;
        for (int speed = 0; speed < kSpeechSpeeds; ++speed) {
            const std::string path = AtSpeed(r, speed);
            std::vector<uint8_t> bytes;
            size_t unplayed = 0;
            if (r.store == "file") {
                if (fs::exists(AssetDir() / path)) bytes = ReadBytes(AssetDir() / path);
            } else if (auto it = byName.find(Lower(path)); it != byName.end() &&
                                                              it->second.offset + it->second.length <= pak.size()) {
                bytes.assign(pak.begin() + it->second.offset, pak.begin() + it->second.offset + it->second.length);
                unplayed = kPakTail;
            }
            if (bytes.empty()) {
                ADD_FAILURE() << path << " was not made";
                continue;
            }
            EXPECT_EQ(CheckRecording(r, bytes, unplayed), "") << path;
            // The words are said faster: the fastest clearly so. (A word the cell's limit
            // already hurries at the natural pace gains less at the first step.)
            const double ms = SpokenMs(bytes, unplayed);
            if (speed == 0) natural = ms;
            if (speed > 0) {
                EXPECT_LE(ms, natural + 10) << path << " is said no faster than at the natural pace";
            }
            if (speed == kSpeechSpeeds - 1) {
                EXPECT_LT(ms, natural * 0.8) << path << " is not much faster";
            }
        }
    }
    EXPECT_GT(spoken, 200);
}

TEST(Recordings, VoicesShareOneLoudnessAndEffectsAndLoopsSitBelowThem) {
    SKIP_UNLESS_MADE();
    const auto pak = ReadBytes(AssetDir() / "themes.des");
    std::map<std::string, PakEntry> byName;
    for (const auto& e : ReadPakDirectory(pak)) byName.emplace(Lower(e.name), e);

    std::vector<std::pair<std::string, double>> voices, quieter;
    for (const auto& r : Manifest()) {
        std::vector<uint8_t> bytes;
        size_t unplayed = 0;
        if (r.store == "file") {
            bytes = ReadBytes(AssetDir() / r.path);
        } else if (auto it = byName.find(Lower(r.path)); it != byName.end() &&
                                                          it->second.offset + it->second.length <= pak.size()) {
            bytes.assign(pak.begin() + it->second.offset, pak.begin() + it->second.offset + it->second.length);
            unplayed = kPakTail;
        }
        double level = 0;
        if (bytes.empty() || !CheckRecording(r, bytes, unplayed, &level).empty()) continue;  // reported above
        const bool marker =
            r.kind == "cell" && r.path.size() > 6 && r.path.compare(r.path.size() - 6, 6, "/0.wav") == 0;
        const bool spoken = Spoken(r);
        // Speech and the cell sounds of every theme are what the player listens to.
        if ((spoken || r.kind == "cell") && !marker)
            voices.push_back({r.path, level});
        else if (r.kind == "effect" || r.kind == "loop" || marker)
            quieter.push_back({r.path, level});
    }
    ASSERT_FALSE(voices.empty());
    std::vector<double> levels;
    for (const auto& v : voices) levels.push_back(v.second);
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    const double median = levels[levels.size() / 2];
    for (const auto& [path, level] : voices)
        EXPECT_NEAR(level, median, 2.0) << path << " is not as loud as the other voices";
    for (const auto& [path, level] : quieter) {
        EXPECT_LT(level, median - 3.0) << path << " is as loud as speech";
        // The loops play at full volume under every word: they leave the words room.
        if (Find(path)->kind == "loop") {
            EXPECT_LE(level, median - 20.0) << path << " is too loud under speech";
        }
    }
}

}  // namespace
