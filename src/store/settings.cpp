// The per-user settings store: an INI text file under the user's configuration folder.
// Only the five keys of section [settings] are ours; every other line of the file is kept
// as it was, so a hand edit or another section survives our writes.
#include "store/settings.h"

#include "common/line_end.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "audio/alerts.h"
#include "common/atomic_file.h"
#include "common/catalog.h"
#include "audio/playback.h"
#include "audio/speech_speed.h"
#include "common/files.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/speech.h"

namespace common {

namespace {

constexpr const char* kSection = "settings";
// The documented five, then the options, which default when absent.
constexpr const char* kKeys[] = {"PHS", "PADV", "PDIFL", "PMOD", "PTP", "PQUICK", "PCONTRAST", "PSPEED", "PNOTES", "PVOICE", "Language"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
constexpr int kFirstOption = 5;
// A store larger than this is not one we wrote: it is neither read nor rewritten (a
// rewrite is of the whole file or nothing).
constexpr std::streamoff kMaxStoreBytes = std::streamoff{64} << 20;

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// False when the file exists but cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    std::ifstream in = InputFile(path);
    if (!in) {
        std::error_code ec;
        return !PathExists(path, ec) && !ec;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxStoreBytes) return false;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.gcount() != static_cast<std::streamsize>(size)) return false;  // whole, or not at all
    std::string line;
    std::istringstream ss(text);
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// "[name]" -> name; nullopt for any other line.
std::optional<std::string> SectionName(const std::string& line) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return Trim(t.substr(1, t.size() - 2));
}

// "key=value" -> key (trimmed); nullopt for comments, blanks and lines without "=".
std::optional<std::string> KeyName(const std::string& line) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') return std::nullopt;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return Trim(t.substr(0, eq));
}

// The value stored under key in section [settings]; the first occurrence wins.
std::optional<std::string> Lookup(const std::vector<std::string>& lines, const std::string& key) {
    bool inSection = false;
    for (const std::string& line : lines) {
        if (auto sec = SectionName(line)) {
            inSection = SameName(*sec, kSection);
            continue;
        }
        if (!inSection) continue;
        auto k = KeyName(line);
        if (k && SameName(*k, key)) return Trim(line.substr(line.find('=') + 1));
    }
    return std::nullopt;
}

// Whole text as a decimal integer (optional leading "-" or "+"), within [low, high].
std::optional<long long> ParseInteger(const std::string& text, long long low, long long high) {
    if (text.empty()) return std::nullopt;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size() || text.size() - i > 18) return std::nullopt;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < low || v > high) return std::nullopt;
    return v;
}

std::optional<bool> ParseBoolean(const std::string& text) {
    if (SameName(text, "True")) return true;
    if (SameName(text, "False")) return false;
    if (auto n = ParseInteger(text, INT64_MIN + 1, INT64_MAX)) return *n != 0;
    return std::nullopt;
}

std::string DefaultTheme() { return ThemeList[0].empty() ? std::string("numbers/") : ThemeList[0]; }

std::string ValueText(int key) {
    switch (key) {
        case 0: return std::to_string(HighScore);
        case 1: return AdvancedMode ? "True" : "False";
        case 2: return std::to_string(DifficultyLevel);
        case 3: return std::to_string(GameMode);
        case 4: return CurrentTheme;
        case 5: return QuickTransitions ? "1" : "0";
        case 6: return HighContrast ? "1" : "0";
        case 7: return std::to_string(SpeechSpeed);
        case 8: return RemoveNotesOnPlacing ? "1" : "0";
        case 9: return SystemVoice ? (ScreenReaderVoice ? "2" : "1") : "0";
        default: return ChosenLanguage;
    }
}

// Our keys from first on merged into the lines of the existing store.
std::vector<std::string> MergeSettings(std::vector<std::string> lines, int first) {
    bool written[kKeyCount] = {};
    bool inSection = false;
    bool sectionSeen = false;
    size_t sectionEnd = 0;  // one past the last non-blank line of our section
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto sec = SectionName(lines[i])) {
            inSection = SameName(*sec, kSection) && !sectionSeen;
            if (inSection) {
                sectionSeen = true;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
        auto k = KeyName(lines[i]);
        if (!k) continue;
        for (int key = first; key < kKeyCount; ++key) {
            if (!written[key] && SameName(*k, kKeys[key])) {
                lines[i] = std::string(kKeys[key]) + "=" + ValueText(key);
                written[key] = true;
            }
        }
    }
    std::vector<std::string> missing;
    for (int key = first; key < kKeyCount; ++key)
        if (!written[key]) missing.push_back(std::string(kKeys[key]) + "=" + ValueText(key));
    if (!sectionSeen) {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
        lines.push_back(std::string("[") + kSection + "]");
        sectionEnd = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), missing.begin(), missing.end());
    return lines;
}

// The store is either the old file or the new one, never a part of either.
bool ReplaceFile(const std::string& path, const std::string& data) {
    std::error_code ec;
    MakeFolders(ParentFolder(path), ec);
    std::string error;  // the caller tells errno's
    return WriteWholeFile(path, data, true, error) == WriteResult::Written;
}

}  // namespace

std::string SettingsPath() { return platform::ConfigFolder() + "/VOD070206/settings.ini"; }

void LoadSettings() {
    std::vector<std::string> lines;
    ReadLines(SettingsPath(), lines);
    // Each value falls back to its default when missing or not in the form we write.
    HighScore = 0;
    // No game scores below zero: a negative high score is no score of ours.
    if (auto v = Lookup(lines, "PHS"))
        if (auto n = ParseInteger(*v, 0, INT32_MAX)) HighScore = static_cast<int32_t>(*n);
    AdvancedMode = false;
    if (auto v = Lookup(lines, "PADV"))
        if (auto b = ParseBoolean(*v)) AdvancedMode = *b;
    DifficultyLevel = 0;
    if (auto v = Lookup(lines, "PDIFL"))
        if (auto n = ParseInteger(*v, 0, 6)) DifficultyLevel = static_cast<uint8_t>(*n);
    GameMode = 0;
    if (auto v = Lookup(lines, "PMOD"))
        if (auto n = ParseInteger(*v, 0, 255); n && (*n <= 2 || *n == 99)) GameMode = static_cast<uint8_t>(*n);
    QuickTransitions = false;
    if (auto v = Lookup(lines, "PQUICK"))
        if (auto n = ParseInteger(*v, 0, 1)) QuickTransitions = *n == 1;
    HighContrast = false;
    if (auto v = Lookup(lines, "PCONTRAST"))
        if (auto n = ParseInteger(*v, 0, 1)) HighContrast = *n == 1;
    platform::SetHighContrast(HighContrast);
    SpeechSpeed = 0;
    if (auto v = Lookup(lines, "PSPEED"))
        if (auto n = ParseInteger(*v, 0, kSpeechSpeeds - 1)) SpeechSpeed = static_cast<uint8_t>(*n);
    RemoveNotesOnPlacing = true;
    if (auto v = Lookup(lines, "PNOTES"))
        if (auto n = ParseInteger(*v, 0, 1)) RemoveNotesOnPlacing = *n == 1;
    // A code the program has no catalog for (any more) is the system's language.
    ChosenLanguage.clear();
    if (auto v = Lookup(lines, "Language"))
        for (const Language& l : Languages())
            if (l.code == Trim(*v)) ChosenLanguage = l.code;
    // A player whose screen reader runs hears the game through it from the first start.
    ScreenReaderVoice = platform::ScreenReaderVoiceOffered() && platform::ScreenReaderRunning();
    SystemVoice = ScreenReaderVoice;
    SystemVoiceByDefault = false;
    if (auto v = Lookup(lines, "PVOICE")) {
        if (auto n = ParseInteger(*v, 0, 2)) {
            SystemVoice = *n >= 1;
            // Where no screen reader can be spoken to, its choice is the speech service.
            ScreenReaderVoice = *n == 2 && platform::ScreenReaderVoiceOffered();
        }
    } else if (!ScreenReaderVoice && (ChosenLanguage.empty() ? SystemLanguage() : ChosenLanguage) != "en") {
        // The recordings speak English only: a player of another language hears the system
        // speech first, when it can be reached.
        SystemVoice = SystemVoiceByDefault = true;
    }
    CurrentTheme = DefaultTheme();
    if (auto v = Lookup(lines, "PTP")) {
        for (const std::string& theme : ThemeList) {
            if (!theme.empty() && *v == theme) {
                CurrentTheme = theme;
                break;
            }
        }
    }
}

namespace {

void Save(int firstKey) {
    const std::string path = SettingsPath();
    std::vector<std::string> lines;
    // A store we cannot read is left alone rather than replaced without its other lines.
    if (!ReadLines(path, lines)) {
        ReportFailureOnce(Failure::SettingsNotKept, "Settings not saved: " + path + " cannot be read in whole");
        return;
    }
    std::string text;
    for (const std::string& line : MergeSettings(std::move(lines), firstKey)) text += line + LineEnd();
    if (!ReplaceFile(path, text)) {
        const int err = errno;
        ReportFailureOnce(Failure::SettingsNotKept, "Settings not saved: " + path + ": " + std::strerror(err));
    }
}

}  // namespace

void SaveSettings() { Save(0); }

void SaveOptions() { Save(kFirstOption); }

}  // namespace common
