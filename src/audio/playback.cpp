#include "audio/playback.h"
#include "audio/speech_speed.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <cmath>
#include <random>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "platform/pause.h"
#include "audio/alerts.h"
#include "audio/pak_format.h"
#include "audio/modPAK.h"
#include "audio/voice.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/speech.h"

namespace common {

SoundBuffer CurrentSound = 0;
bool SoundInterrupted = false;
bool QuickTransitions = false;
SoundBuffer Beeps[3] = {0, 0, 0};
SoundBuffer Seagulls[2] = {0, 0};
SoundBuffer InvalidSound = 0;
SoundBuffer MenuLoop = 0;
std::string ThemeList[kThemeCount];

namespace {

constexpr const char* kTitle = "Tavimo";
// Where the messages send the player for help: the program has no web site or mail box.
constexpr const char* kReportRequest =
    "\n\nPlease report this error with the details above, as the README file in the program "
    "folder describes.";

std::mt19937 g_random(1);

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Finds relative (with "/") under folder, the exact name first, then regardless of case;
// empty when it is not there.
std::string FindUnder(const std::string& folder, const std::string& relative);

// The game cannot speak without its sound: the player's screen reader or speech service
// may. At most four seconds in all: the program must end soon whatever the service does.
void SayWithoutSound(const std::string& text) {
    const uint32_t until = platform::TickCount() + 4000;
    auto timeLeft = [&] { return static_cast<int32_t>(until - platform::TickCount()) > 0; };
    platform::UseScreenReader(platform::ScreenReaderVoiceOffered() && platform::ScreenReaderRunning());
    std::string error;
    platform::SpeechLink link = platform::OpenSystemSpeech(error);
    while (link == platform::SpeechLink::Opening && timeLeft()) {
        platform::WakeBy(platform::TickCount() + 50);
        platform::PumpMessages();
        link = platform::OpenSystemSpeech(error);
    }
    if (link != platform::SpeechLink::Open || !platform::SystemSay(text)) return;
    while (platform::SystemSpeaking() && timeLeft()) {
        platform::WakeBy(platform::TickCount() + 50);
        platform::PumpMessages();
    }
    platform::CloseSystemSpeech();
}

// The directory of one archive of loose recordings, by upper-case entry name.
struct LooseArchive {
    std::string path;
    bool readable = false;
    std::string error;
    std::map<std::string, std::pair<int32_t, int32_t>> entries;  // offset, length
};

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

LooseArchive& ArchiveOf(const std::string& folder) {
    static std::map<std::string, LooseArchive> archives;
    // By path and size: the tests change the program folder and make archives of their own.
    const std::string path = ProgramPath(folder + ".des");
    std::error_code ec;
    const auto bytes = FileSize(path, ec);
    const std::string key = path + "|" + (ec ? std::string("-") : std::to_string(bytes));
    auto found = archives.find(key);
    if (found != archives.end()) return found->second;
    LooseArchive& a = archives[key];
    a.path = path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenFile(a.path, "rb"), std::fclose);
    if (!f) {
        a.error = "cannot be opened";
        return a;
    }
    uint8_t header[pakfmt::kHeaderSize];
    int64_t size = 0;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) size = std::ftell(f.get());
    std::rewind(f.get());
    if (std::fread(header, 1, sizeof header, f.get()) != sizeof header) {
        a.error = "is too short";
        return a;
    }
    const pakfmt::Header h = pakfmt::DecodeHeader(header);
    const int64_t records = h.directorySize / pakfmt::kEntrySize;
    std::vector<uint8_t> dir(static_cast<size_t>(std::max<int64_t>(records, 0)) * pakfmt::kEntrySize);
    if (h.directoryOffset < pakfmt::kHeaderSize || records <= 0 || records > pakfmt::kMaxEntries ||
        h.directoryOffset + static_cast<int64_t>(dir.size()) > size ||
        std::fseek(f.get(), h.directoryOffset, SEEK_SET) != 0 ||
        std::fread(dir.data(), 1, dir.size(), f.get()) != dir.size()) {
        a.error = "is damaged (its directory cannot be read)";
        return a;
    }
    for (int64_t i = 0; i < records; ++i) {
        const pakfmt::Entry e = pakfmt::DecodeEntry(dir.data() + i * pakfmt::kEntrySize);
        if (e.offset < 0 || e.length < 0 || static_cast<int64_t>(e.offset) + e.length > size) {
            a.error = "is damaged (\"" + e.name + "\" lies outside it)";
            a.entries.clear();
            return a;
        }
        a.entries[Upper(e.name)] = {e.offset, e.length};
    }
    a.readable = true;
    return a;
}

// The archive and entry name of a recording: "sounds\\x\\y.wav" -> ("sounds", "x/y.wav").
bool SplitPacked(const std::string& file, std::string& folder, std::string& entry) {
    std::string relative = file;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const size_t slash = relative.find('/');
    if (slash == std::string::npos || slash == 0) return false;
    folder = relative.substr(0, slash);
    entry = relative.substr(slash + 1);
    return !entry.empty();
}

bool ReadPacked(const std::string& file, std::vector<uint8_t>& bytes, std::string& name) {
    std::string folder, entry;
    if (!SplitPacked(file, folder, entry)) return false;
    LooseArchive& a = ArchiveOf(folder);
    const auto it = a.entries.find(Upper(entry));
    if (!a.readable || it == a.entries.end()) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenFile(a.path, "rb"), std::fclose);
    if (!f || std::fseek(f.get(), it->second.first, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(it->second.second));
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return false;
    name = a.path + ":" + entry;
    return true;
}

}  // namespace

bool ProgramFileExists(const std::string& file) {
    if (IsOrdinaryFile(ProgramPath(file))) return true;
    std::string folder, entry;
    if (!SplitPacked(file, folder, entry)) return false;
    const LooseArchive& a = ArchiveOf(folder);
    return a.readable && a.entries.count(Upper(entry)) != 0;
}

bool CreateProgramSound(SoundBuffer& buffer, const std::string& file, sound_device::Error& err) {
    const std::string path = ProgramPath(file);
    if (!IsOrdinaryFile(path)) {
        std::vector<uint8_t> bytes;
        std::string name;
        if (ReadPacked(file, bytes, name)) return sound_device::CreateFromBytes(buffer, bytes, name, err);
    }
    return sound_device::CreateFromFile(buffer, path, err);
}

std::string MissingRecordings() {
    static const char* const kFolders[] = {"system", "sounds"};
    for (const char* folder : kFolders) {
        if (IsFolder(ProgramPath(folder))) continue;
        const LooseArchive& a = ArchiveOf(folder);
        if (!a.readable) return std::string(folder) + ".des " + a.error;
    }
    if (!ProgramFileExists("themes.des")) return "themes.des is missing";
    return "";
}

namespace {

std::string FindUnder(const std::string& folder, const std::string& relative) {
    const std::string exact = folder + "/" + relative;
    if (PathExists(exact)) return exact;

    // The names were written for a file system that ignores letter case: find each part of
    // the path under whatever case it has on disk.
    std::string current = folder;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (PathExists(current + "/" + part)) {
            current += "/" + part;
            continue;
        }
        std::string found;
        std::error_code ec;
        for (const FolderEntry& entry : ListFolder(current, ec)) {
            // The smallest match, so the choice does not depend on the listing order.
            if (SameIgnoringCase(entry.name, part) && (found.empty() || entry.name < found)) found = entry.name;
        }
        if (found.empty()) return "";
        current += "/" + found;
    }
    return current;
}

}  // namespace

std::string ProgramPath(const std::string& file) {
    std::string relative = file;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string folder = platform::ProgramFolder();
    std::string found = FindUnder(folder, relative);
    if (found.empty()) found = FindUnder(folder + "/data", relative);
    return found.empty() ? folder + "/" + relative : found;
}

void InitSound() {
    // A sound server can start after the game: try for a few seconds before giving up.
    constexpr int kTries = 5;
    sound_device::Error err;
    for (int i = 0; i < kTries; ++i) {
        if (sound_device::Open(err)) return;
        if (i + 1 < kTries) Pause(1000);
    }
    const std::string text =
        "Sound driver error. No sound device could be opened: check that a sound card or a sound server is "
        "there and not held by another program. For more information, please refer to the README file in the "
        "program folder (" +
        platform::ProgramFolder() + ").\n\n(" + err.description + ")";
    platform::ShowMessage(text, kTitle);
    LogError(text);
    // The game cannot speak without a sound device: the system's message box where it has
    // one (a screen reader reads it), else its speech service.
    if (!platform::ShowStartFailure(text, kTitle)) SayWithoutSound("Tavimo cannot start: no sound device could be opened.");
    platform::EndProgram(1);
}

void EndUnlessRecordingsThere() {
    const std::string missing = MissingRecordings();
    if (missing.empty()) return;
    // Without its recordings the game could only show a silent window: the system's voice
    // says what is wrong, and the program ends.
    // The advice before the detail: a voice cut short has still said what to do.
    const std::string spoken = "Tavimo cannot start: its recordings are missing or damaged. " +
                               platform::ReinstallAdvice() + " (" + missing + ".)";
    platform::ShowMessage(spoken + " (program folder: " + platform::ProgramFolder() + ")", kTitle);
    LogError(spoken + " (program folder: " + platform::ProgramFolder() + ")");
    SayWithoutSound(spoken);
    platform::EndProgram(1);
}

void InitDevices() {
    InitSound();
    // A keyboard that cannot be had has no message of its own: the polls then read nothing.
    InitKeyboard();
}

void LoadStandardSounds() {
    for (int i = 0; i < 3; ++i) CreateSoundBuffer(Beeps[i], "sounds\\beep" + std::to_string(i) + ".wav");
    for (int i = 0; i < 2; ++i)
        CreateSoundBuffer(Seagulls[i], "system\\menu\\seagull" + std::to_string(i) + ".wav");
    CreateSoundBuffer(InvalidSound, "sounds\\invalid.wav");
    CreateSoundBuffer(MenuLoop, "system\\menu\\menuloop.wav");
}

void LoadThemeList() {
    static const char* const kThemes[kThemeCount] = {"numbers/", "abc/",     "dynaman/", "lab/",
                                                     "drums/",   "animals/", "saucers/", "saloon/"};
    for (int i = 0; i < kThemeCount; ++i) ThemeList[i] = kThemes[i];
}

void CreateSoundBuffer(SoundBuffer& buffer, const std::string& file) {
    sound_device::Release(buffer);
    const std::string path = ProgramPath(file);
    sound_device::Error err;
    if (CreateProgramSound(buffer, file, err)) return;
    buffer = 0;
    ReportFailureOnce(Failure::SoundsDamaged,
                      "An error has occurred in this application.  Procedure: CreateSoundBuffer - " + file +
                          ".  Error Number: " + std::to_string(err.number) + " - " + err.description +
                          kReportRequest,
                      kTitle);
    platform::SetClipboardText(path);
}

void PlaySoundNP(const std::string& file, int32_t pan, bool wait) {
    // Speech the player has already typed past is not started at all.
    if (wait && TypeAhead()) return;
    if (SpeakWords(file, wait) != Spoken::Recorded) return;
    PlayRecordingNP(file, pan, wait);
}

void PlayRecordingNP(const std::string& file, int32_t pan, bool wait) {
    if (wait && TypeAhead()) return;
    SoundBuffer sound = 0;
    sound_device::Error err;
    if (!CreateProgramSound(sound, SpokenFile(file), err)) {
        // One missing sound is no reason to end the game the player is in: told, then on.
        modPAK::PlayPakSound("sounds/error.wav", 0, true, 22050, 1);
        ReportFailureOnce(Failure::SoundsDamaged,
                          "PlaySoundNP: " + file + "  Error #" + std::to_string(err.number) + " - " + err.description,
                          kTitle);
        return;
    }
    sound_device::Release(CurrentSound);
    CurrentSound = sound;
    sound_device::SetVolume(CurrentSound, sound_device::kVolumeFull);
    sound_device::SetPan(CurrentSound, pan);
    sound_device::Play(CurrentSound, false);
    if (wait) WaitWhilePlaying(CurrentSound, false);
}

void Announcement(const std::string& file) {
    SoundInterrupted = false;
    // A press made before the announcement began cuts it before it is heard.
    if (TypeAhead()) {
        SoundInterrupted = true;
        return;
    }
    if (const Spoken said = SpeakWords(file, true); said != Spoken::Recorded) {
        SoundInterrupted = said == Spoken::Cut;
        return;
    }
    SoundBuffer sound = 0;
    sound_device::Error err;
    if (!CreateProgramSound(sound, SpokenFile(file), err)) {
        ReportFailureOnce(Failure::SoundsDamaged,
                          "An error has occurred in this application.  Procedure: Announcement.  Error Number: " +
                              std::to_string(err.number) + " - " + err.description + kReportRequest,
                          kTitle);
        return;
    }
    sound_device::SetVolume(sound, sound_device::kVolumeFull);
    sound_device::Play(sound, false);
    SoundInterrupted = WaitWhilePlaying(sound, true);
    sound_device::Stop(sound);
    sound_device::Release(sound);
}

bool WaitWhilePlaying(SoundBuffer buffer, bool loopsToo) {
    for (;;) {
        const int32_t status = sound_device::GetStatus(buffer);
        if (loopsToo ? status == 0 : status != sound_device::kStatusPlaying) return false;
        if (TakePress(keys::F12)) {
            sound_device::Stop(buffer);
            return false;
        }
        if (TypeAhead()) {
            sound_device::Stop(buffer);
            return true;
        }
        platform::PumpMessages();
    }
}

void WaitForSound(SoundBuffer buffer) { WaitWhilePlaying(buffer, true); }

bool PauseUnlessPressed(int32_t ms) {
    if (ms <= 0) return TypeAhead();
    const uint32_t t0 = platform::TickCount();
    while (platform::TickCount() - t0 < static_cast<uint32_t>(ms)) {
        if (TypeAhead()) return true;
        SkipStartedSpeech();
        platform::WakeBy(t0 + static_cast<uint32_t>(ms));
        platform::PumpMessages();
    }
    return TypeAhead();
}

int32_t FadeStepMs() { return QuickTransitions ? kQuickFadeStepMs : kFadeStepMs; }

// A buffer that holds nothing (a sound that failed to load) takes no volume, so its volume
// would never reach the end of a fade: the fades stop as soon as a step does not take.
void FadeIn(SoundBuffer buffer) {
    sound_device::SetVolume(buffer, -5000);
    sound_device::Play(buffer, true);
    for (int32_t v = sound_device::GetVolume(buffer); v < -250; v = sound_device::GetVolume(buffer)) {
        sound_device::SetVolume(buffer, v + 250);
        if (sound_device::GetVolume(buffer) != v + 250) return;
        // A key ends the fade: the player is not kept waiting for the music.
        if (PauseUnlessPressed(FadeStepMs())) break;
    }
    sound_device::SetVolume(buffer, sound_device::kVolumeFull);
}

void FadeOut(SoundBuffer buffer) {
    for (int32_t v = sound_device::GetVolume(buffer); v > -4500; v = sound_device::GetVolume(buffer)) {
        sound_device::SetVolume(buffer, v - 250);
        if (sound_device::GetVolume(buffer) != v - 250) break;
        if (PauseUnlessPressed(FadeStepMs())) break;
    }
    sound_device::Stop(buffer);
    sound_device::SetVolume(buffer, sound_device::kVolumeFull);
}

void Randomize(uint32_t seed) { g_random.seed(seed); }

float RandomSingle() {
    // 24 random bits: every value is exact in single precision and below 1.
    return static_cast<float>(g_random() >> 8) * (1.0f / 16777216.0f);
}

int16_t RandomInt(int16_t low, int16_t high) {
    const float r = RandomSingle();
    const float span = static_cast<float>(static_cast<int32_t>(high) - low + 1);
    const int32_t v = static_cast<int32_t>(std::floor(span * r + static_cast<float>(low)));
    // Single-precision rounding can carry the sum up to high + 1 for some ranges.
    return static_cast<int16_t>(std::clamp<int32_t>(v, std::min(low, high), std::max(low, high)));
}

}  // namespace common
