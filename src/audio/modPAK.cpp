/*
 * Looks up sounds by name in one archive file and turns them into device buffers that are played,
 * announced or handed to the caller. OpenPak must succeed first: it fills the directory table that
 * every lookup searches, while the sound data stays on disk until a sound is asked for. A request
 * then goes from name to directory index, from index to raw bytes, and from bytes to a new buffer,
 * and it ends quietly at the first step that fails. Playing and announcing share the buffer
 * CurrentSound and first offer the words to the system voice; loading does neither.
 */
#include "audio/modPAK.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/files.h"
#include "common/options.h"
#include "audio/alerts.h"
#include "audio/pak_format.h"
#include "audio/playback.h"
#include "audio/speech_speed.h"
#include "audio/voice.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace modPAK {

// Only the first PakEntryCount slots hold entries; CloseArchive resets the rest to empty names and
// zero sizes.
PakDirectoryEntry PakDirectory[kDirectorySize];
// OpenPak caps the count at kDirectorySize (4097), which keeps it within 16 bits.
int16_t PakEntryCount = 0;

namespace {

constexpr const char* kTitle = "Tavimo";

// The archive stays open from OpenPak to the end of the run; entries are read on demand.
std::FILE* g_pak = nullptr;
// CloseArchive leaves the path alone, so it names the archive last asked for, even one that failed
// to open.
std::string g_pakPath;
int64_t g_pakSize = 0;

void Report(const std::string& text) { common::ReportFailureOnce(common::Failure::SoundsDamaged, text, kTitle); }

void ReportDeviceError(const char* procedure, const std::string& name, const sound_device::Error& err) {
    Report("An error has occurred in this application.  Procedure: " + std::string(procedure) + " - " +
           name + ".  Error Number: " + std::to_string(err.number) + " - " + err.description +
           "\n\nPlease report this error with the details above, as the README file in the "
           "program folder describes.");
}

// Folds the ASCII letters only; any other byte has to match exactly, whatever the locale.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The first entry whose name equals name, letter case aside; -1 when none does.
int FindEntry(const std::string& name) {
    // With duplicate names the lowest index wins, so a later entry of the same name is never
    // reached.
    for (int i = 0; i < PakEntryCount; ++i)
        if (SameIgnoringCase(PakDirectory[i].name, name)) return i;
    return -1;
}

// A spoken entry at the chosen speech speed when the archive has it (effects, loops and the
// sounds of the themes without words have one recording only).
int FindSpoken(const std::string& name) {
    // Speed 0 uses the plain name. A speed outside the table is treated the same way, so
    // SpokenEntry is only asked for speeds from 1 to kSpeechSpeeds - 1.
    if (common::SpeechSpeed > 0 && common::SpeechSpeed < common::kSpeechSpeeds) {
        const int faster = FindEntry(common::SpokenEntry(name, common::SpeechSpeed));
        if (faster >= 0) return faster;
    }
    return FindEntry(name);
}

// The arguments are 64-bit so that the sum of two large 32-bit directory values cannot overflow
// and pass as a small number.
bool InsideFile(int64_t offset, int64_t length) {
    return offset >= 0 && length >= 0 && offset + length <= g_pakSize;
}

// Reads the `bytes` bytes of the entry that follow its WAV header. False without a word
// when the entry cannot give them (OpenPak has already named such entries); a failed read
// of a good entry is reported.
bool ReadEntryData(int index, int64_t bytes, std::vector<uint8_t>& data) {
    const PakDirectoryEntry& e = PakDirectory[index];
    // Callers pass the entry's length minus an overhead, so an entry that is too short arrives
    // here as zero or less and stays silent.
    if (!g_pak || bytes <= 0 || !InsideFile(e.offset, e.length)) return false;
    // For an entry of 1244 bytes, PlayPakSound asks for 1244 - 244 = 1000 bytes, read from byte 44
    // and leaving 200 unread; AnnouncePakSound asks for 1244 - 200 = 1044 and leaves 156.
    const int64_t start = static_cast<int64_t>(e.offset) + pakfmt::kWavHeaderSize;
    if (!InsideFile(start, bytes)) return false;
    data.resize(static_cast<size_t>(bytes));
    if (fseeko(g_pak, static_cast<off_t>(start), SEEK_SET) != 0 ||
        std::fread(data.data(), 1, data.size(), g_pak) != data.size()) {
        Report("The sound \"" + e.name + "\" cannot be read from the sound archive " + g_pakPath + ".");
        return false;
    }
    return true;
}

// A new buffer of the entry's sound in the given format; the buffer variable is released
// first. False (device failure reported) leaves the variable empty.
bool BuildBuffer(sound_device::SoundBuffer& buffer, int index, const std::vector<uint8_t>& data,
                 int32_t sampleRate, uint8_t channels, const char* procedure) {
    sound_device::Release(buffer);
    sound_device::PcmFormat fmt;
    fmt.channels = channels;
    fmt.sampleRate = static_cast<uint32_t>(sampleRate);
    sound_device::Error err;
    // The rate and channels come from the caller, not from the entry's WAV header, which is
    // skipped unread. They are checked before the device sees them.
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        err.number = 5;
        err.description = "Invalid format: " + std::to_string(channels) + " channels at " +
                          std::to_string(sampleRate) + " Hz";
        ReportDeviceError(procedure, PakDirectory[index].name, err);
        return false;
    }
    if (!sound_device::CreateEmpty(buffer, static_cast<uint32_t>(data.size()), fmt,
                                   PakDirectory[index].name, err)) {
        buffer = 0;
        ReportDeviceError(procedure, PakDirectory[index].name, err);
        return false;
    }
    sound_device::Write(buffer, data.data(), data.size());
    return true;
}

void CloseArchive() {
    if (g_pak) std::fclose(g_pak);
    g_pak = nullptr;
    g_pakSize = 0;
    for (PakDirectoryEntry& e : PakDirectory) e = PakDirectoryEntry{};
    PakEntryCount = 0;
}

// Names the entries that no operation can play, in one message.
void ReportBadEntries() {
    // Runs over the loaded slots, so PakEntryCount must be set before the call. Bad entries keep
    // their place in the directory; they are only named here.
    std::string list;
    int bad = 0;
    for (int i = 0; i < PakEntryCount; ++i) {
        const PakDirectoryEntry& e = PakDirectory[i];
        const char* why = nullptr;
        // Tested first because InsideFile also rejects negative values and would give the less
        // exact reason.
        if (e.offset < 0 || e.length < 0)
            why = "has a negative offset or length";
        else if (!InsideFile(e.offset, e.length))
            why = "reaches past the end of the file";
        else if (e.length <= pakfmt::kPlayOverhead)
            why = "too short to hold a sound";
        if (!why) continue;
        // Counts every bad entry but lists ten: with 12 bad ones the message shows ten names and
        // "... and 2 more".
        if (++bad <= 10) list += "\n\"" + e.name + "\": " + why;
    }
    if (bad == 0) return;
    if (bad > 10) list += "\n... and " + std::to_string(bad - 10) + " more";
    Report("The sound archive " + g_pakPath + " has " + std::to_string(bad) +
           (bad == 1 ? " entry" : " entries") + " that cannot be played:" + list +
           "\n\nThese sounds will be silent.");
}

}  // namespace

bool OpenPak(const std::string& fileName) {
    // Clears the old directory before anything can fail, so a failed open never leaves entries of
    // the previous archive behind.
    CloseArchive();
    g_pakPath = common::ProgramPath(fileName);
    g_pak = common::OpenFile(g_pakPath, "rb");
    if (!g_pak) {
        Report("The sound archive " + g_pakPath + " cannot be opened: " + std::strerror(errno) +
               ".\n\nThe sounds of the themes will be silent.");
        return false;
    }
    // If the seek fails the size stays 0, and the header check below then rejects the file as too
    // short.
    if (fseeko(g_pak, 0, SEEK_END) == 0) g_pakSize = ftello(g_pak);
    uint8_t header[pakfmt::kHeaderSize];
    if (g_pakSize < pakfmt::kHeaderSize || fseeko(g_pak, 0, SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, g_pak) != sizeof header) {
        Report("The sound archive " + g_pakPath +
               " is too short or cannot be read.\n\nThe sounds of the themes will be silent.");
        CloseArchive();
        return false;
    }
    const pakfmt::Header h = pakfmt::DecodeHeader(header);
    // The division drops a partial record at the end: a directory size of 130 gives 2 records and
    // ignores the last 2 bytes. A size from -1 to -63 would give 0 records, which is why the sign
    // of directorySize is tested separately.
    const int64_t records = h.directorySize / pakfmt::kEntrySize;
    // Only whole records are read; a directory that leaves the file is not read at all.
    if (h.directoryOffset < 0 || h.directorySize < 0 ||
        !InsideFile(h.directoryOffset, records * pakfmt::kEntrySize)) {
        Report("The sound archive " + g_pakPath +
               " is damaged: its directory lies outside the file.\n\nThe sounds of the themes "
               "will be silent.");
        CloseArchive();
        return false;
    }
    int64_t count = records;
    if (count > kDirectorySize) {
        Report("The sound archive " + g_pakPath + " lists " + std::to_string(records) +
               " sounds; only the first " + std::to_string(kDirectorySize) + " are used.");
        count = kDirectorySize;
    }
    // A directory without records passes: zero bytes are asked for and read, and OpenPak returns
    // true with no entries.
    std::vector<uint8_t> dir(static_cast<size_t>(count) * pakfmt::kEntrySize);
    if (fseeko(g_pak, static_cast<off_t>(h.directoryOffset), SEEK_SET) != 0 ||
        std::fread(dir.data(), 1, dir.size(), g_pak) != dir.size()) {
        Report("The sound archive " + g_pakPath +
               " cannot be read.\n\nThe sounds of the themes will be silent.");
        CloseArchive();
        return false;
    }
    for (int64_t i = 0; i < count; ++i) {
        const pakfmt::Entry e = pakfmt::DecodeEntry(dir.data() + i * pakfmt::kEntrySize);
        PakDirectory[i] = PakDirectoryEntry{e.name, e.offset, e.length};
    }
    // Set only once the slots are filled, since lookups and the report below trust this count.
    PakEntryCount = static_cast<int16_t>(count);
    ReportBadEntries();
    return true;
}

void PlayPakSound(const std::string& name, int16_t pan, bool wait, int32_t sampleRate, uint8_t channels) {
    // Any answer but Recorded means there is no recording to play, so the archive is not touched.
    if (common::SpeakWords(name, wait) != common::Spoken::Recorded) return;
    const int index = FindSpoken(name);
    if (index < 0) return;
    std::vector<uint8_t> data;
    if (!ReadEntryData(index, int64_t{PakDirectory[index].length} - pakfmt::kPlayOverhead, data)) return;
    if (!BuildBuffer(common::CurrentSound, index, data, sampleRate, channels, "PlayPakSound")) return;
    sound_device::SetVolume(common::CurrentSound, sound_device::kVolumeFull);
    sound_device::SetPan(common::CurrentSound, pan);
    // The sound is dropped after CurrentSound has already been replaced. Without wait, waiting
    // keys are not looked at and the sound starts regardless.
    if (wait && common::TypeAhead()) return;  // already typed past
    sound_device::Play(common::CurrentSound, false);
    if (wait) common::WaitWhilePlaying(common::CurrentSound, false);
}

// Searches by the plain name, so the chosen speech speed has no effect. A missing or unreadable
// entry leaves the caller's buffer as it was, but a device failure leaves it empty, because
// BuildBuffer releases it first.
void LoadPakSound(sound_device::SoundBuffer& buffer, const std::string& name, int32_t sampleRate,
                  uint8_t channels) {
    const int index = FindEntry(name);
    if (index < 0) return;
    std::vector<uint8_t> data;
    if (!ReadEntryData(index, int64_t{PakDirectory[index].length} - pakfmt::kPlayOverhead, data)) return;
    BuildBuffer(buffer, index, data, sampleRate, channels, "LoadPakSound");
}

void AnnouncePakSound(const std::string& name) {
    // Reset before any early return, so a missing or unreadable entry counts as not interrupted.
    common::SoundInterrupted = false;
    if (const common::Spoken said = common::SpeakWords(name, true); said != common::Spoken::Recorded) {
        common::SoundInterrupted = said == common::Spoken::Cut;
        return;
    }
    const int index = FindSpoken(name);
    if (index < 0) return;
    std::vector<uint8_t> data;
    if (!ReadEntryData(index, int64_t{PakDirectory[index].length} - pakfmt::kAnnounceOverhead, data)) return;
    // A press made before it began cuts it before it is heard, and stays for the menu.
    if (common::TypeAhead()) {
        common::SoundInterrupted = true;
        return;
    }
    // Reached only when no key is waiting, so unlike in PlayPakSound a skipped announcement leaves
    // CurrentSound as it was.
    if (!BuildBuffer(common::CurrentSound, index, data, 22050, 1, "AnnouncePakSound")) return;
    sound_device::SetVolume(common::CurrentSound, sound_device::kVolumeFull);
    sound_device::Play(common::CurrentSound, false);
    common::SoundInterrupted = common::WaitWhilePlaying(common::CurrentSound, false);
}

// Looks for names only; an entry that is present but cannot be played is not counted here.
int CheckThemeEntries() {
    if (!g_pak) return 0;  // an archive that did not open was reported already
    std::vector<std::string> missing;
    auto need = [&](const std::string& name) {
        if (FindEntry(name) < 0) missing.push_back(name);
    };
    need("sounds/error.wav");
    for (const std::string& theme : common::ThemeList) {
        if (theme.empty()) continue;
        for (const char* part : {"title", "loop"}) need(theme + part + ".wav");
        // Each named theme needs 19 entries, these 17 and the two above, so three themes and the
        // error sound make 58 lookups.
        for (char c : std::string("0123456789ABCDEFG")) need(theme + c + ".wav");
    }
    if (missing.empty()) return 0;
    std::string list;
    for (size_t i = 0; i < missing.size() && i < 10; ++i) list += "\n\"" + missing[i] + "\"";
    if (missing.size() > 10) list += "\n... and " + std::to_string(missing.size() - 10) + " more";
    Report("The sound archive " + g_pakPath + " lacks " + std::to_string(missing.size()) +
           (missing.size() == 1 ? " sound" : " sounds") + " the game plays:" + list + "\n\nThese sounds will be silent.");
    return static_cast<int>(missing.size());
}

}  // namespace modPAK
