#include "audio/speech.h"

#include <vector>

#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/voice.h"
#include "audio/words.h"

namespace common {

namespace {

// The recording of one word of a number.
std::string NumberWord(const std::string& fileName) { return "sounds\\numbers\\" + fileName; }

// The words of a number, in order; the recorded voice plays them one by one, the system
// speech says them as one text.
void SayWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        const std::string said = WordsOf(w);
        if (said.empty()) continue;
        if (!text.empty()) text += ' ';
        text += said;
    }
    if (SpeakText(text, true) != Spoken::Recorded) return;
    for (const std::string& w : words) PlaySoundNP(w, 0, true);
}

// The words of a number from its decimal digits (no sign, no leading zeros), added to words.
void AddDigitWords(const std::string& s, std::vector<std::string>& words) {
    auto SayWord = [&words](const std::string& fileName) { words.push_back(NumberWord(fileName)); };
    const int L = static_cast<int>(s.size());
    // d(k): the k-th digit from the right, 1 = units; 0 beyond the number's length.
    auto d = [&](int k) { return k <= L ? s[static_cast<size_t>(L - k)] - '0' : 0; };
    auto digit = [](int v) { return std::to_string(v) + ".wav"; };
    auto tens = [](int v) { return std::to_string(v) + "0.wav"; };
    auto teen = [](int v) { return "1" + std::to_string(v) + ".wav"; };

    if (L > 9) {
        if (d(10) > 0) SayWord(digit(d(10)));
        SayWord("billion.wav");
    }
    if (L > 8 && d(9) > 0) {
        SayWord(digit(d(9)));
        SayWord("hundred.wav");
    }
    if (L > 7 && d(8) > 1) SayWord(tens(d(8)));
    if (L > 7 && d(8) == 1) SayWord(teen(d(7)));
    if (L > 6) {
        if ((d(8) != 1 || L < 8) && d(7) > 0) SayWord(digit(d(7)));
        const std::string millions = L >= 9 ? s.substr(static_cast<size_t>(L - 9)) : s;
        if (millions.substr(0, 3) != "000") SayWord("million.wav");
    }
    if (L > 5 && d(6) > 0) {
        SayWord(digit(d(6)));
        SayWord("hundred.wav");
    }
    if (L > 4 && d(5) > 1) SayWord(tens(d(5)));
    if (L > 4 && d(5) > 1 && d(4) != 0) SayWord(digit(d(4)));
    if (L > 4 && d(5) == 1) SayWord(teen(d(4)));
    if (L > 3 && d(4) > 0 && (d(5) == 0 || L < 5)) SayWord(digit(d(4)));
    if ((L > 5 && d(6) != 0) || (L > 4 && d(5) != 0) || (L > 3 && d(4) != 0)) SayWord("thousand.wav");
    if (L > 2 && d(3) > 0) {
        SayWord(digit(d(3)));
        SayWord("hundred.wav");
    }
    if (L > 1 && d(2) > 1) SayWord(tens(d(2)));
    if (L > 1 && d(2) == 1) SayWord(teen(d(1)));
    if (L == 1 && s == "0") SayWord("zero.wav");
    if (L > 1 && d(2) != 1 && d(1) > 0) SayWord(digit(d(1)));
    if (L == 1 && d(1) > 0) SayWord(digit(d(1)));
}

// The length in bytes of the UTF-8 character that starts with lead (1 for a stray byte).
size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

}  // namespace

void SayNumber(int32_t n) {
    std::vector<std::string> words;
    if (n < 0) {
        words.push_back(NumberWord("minus.wav"));
        // Through 64 bits so that the most negative value has a magnitude too.
        AddDigitWords(std::to_string(-static_cast<int64_t>(n)), words);
    } else {
        AddDigitWords(std::to_string(n), words);
    }
    SayWords(words);
}

void SpellText(const std::string& text) {
    SoundInterrupted = false;
    size_t i = 0;
    while (i < text.size()) {
        if (SoundInterrupted) return;
        const char c = text[i];
        // A character is one sound, however many bytes it takes in UTF-8.
        size_t len = CharLength(static_cast<unsigned char>(c));
        if (i + len > text.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        i += len;

        std::string file;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            file = std::string(1, c) + ".wav";
        else if (c == '-')
            file = "minus.wav";
        else if (c == '.')
            file = "period.wav";
        else if (c == ' ')
            file = "space.wav";
        if (!file.empty()) {
            Announcement("system\\initials\\" + file);
        } else {
            sound_device::SetPosition(Beeps[0], 0);
            sound_device::Play(Beeps[0], false);
            WaitForSound(Beeps[0]);
        }
    }
}

}  // namespace common
