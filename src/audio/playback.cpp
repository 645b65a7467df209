#include "audio/playback.h"
#include "audio/speech_speed.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "common/file_names.h"
#include "platform/pause.h"
#include "audio/alerts.h"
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

// The game cannot speak without a sound device; the player's own speech service may. At
// most four seconds: the program must end soon whatever the service does.
void SayWithoutSound(const std::string& text) {
    std::string error;
    if (!platform::OpenSystemSpeech(error) || !platform::SystemSay(text)) return;
    const uint32_t until = platform::TickCount() + 4000;
    while (platform::SystemSpeaking() && static_cast<int32_t>(until - platform::TickCount()) > 0) {
        platform::WakeBy(platform::TickCount() + 50);
        platform::PumpMessages();
    }
    platform::CloseSystemSpeech();
}

}  // namespace

std::string ProgramPath(const std::string& file) {
    namespace fs = std::filesystem;
    std::string relative = file;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string folder = platform::ProgramFolder();
    const std::string exact = folder + "/" + relative;
    std::error_code ec;
    if (fs::exists(PathFromUtf8(exact), ec)) return exact;

    // The names were written for a file system that ignores letter case: find each part of
    // the path under whatever case it has on disk.
    fs::path current = PathFromUtf8(folder);
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (fs::exists(current / PathFromUtf8(part), ec)) {
            current /= PathFromUtf8(part);
            continue;
        }
        std::string found;
        for (fs::directory_iterator it(current, ec), stop; !ec && it != stop; it.increment(ec)) {
            const std::string name = Utf8FromPath(it->path().filename());
            // The smallest match, so the choice does not depend on the listing order.
            if (SameIgnoringCase(name, part) && (found.empty() || name < found)) found = name;
        }
        if (found.empty()) return exact;
        current /= PathFromUtf8(found);
    }
    return Utf8FromPath(current);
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
    SayWithoutSound("Tavimo cannot start: no sound device could be opened.");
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
    if (sound_device::CreateFromFile(buffer, path, err)) return;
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
    SoundBuffer sound = 0;
    sound_device::Error err;
    if (!sound_device::CreateFromFile(sound, ProgramPath(SpokenFile(file)), err)) {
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
    if (!sound_device::CreateFromFile(sound, ProgramPath(SpokenFile(file)), err)) {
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
