#include "audio/message.h"

#include <cstdlib>

#include "audio/modPAK.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/speech.h"
#include "audio/voice.h"
#include "audio/words.h"
#include "common/catalog.h"
#include "input/keyboard.h"

namespace common {

namespace {

Message g_last;
bool g_repeating = false;

RecordedPart Part(RecordedPart::Kind kind, const std::string& file = "", int32_t value = 0) {
    RecordedPart p;
    p.kind = kind;
    p.file = file;
    p.value = value;
    return p;
}
RecordedPart SoundPart(const std::string& file, int32_t pan = 0) { return Part(RecordedPart::Sound, file, pan); }
RecordedPart NumberPart(int32_t n) { return Part(RecordedPart::Number, "", n); }

void PlayRecorded(const Message& m) {
    for (const RecordedPart& p : m.recorded) {
        if (p.unlessCut && SoundInterrupted) return;
        if (p.unlessPressed && TypeAhead()) return;
        switch (p.kind) {
        case RecordedPart::Sound: PlaySoundNP(p.file, p.value, p.wait); break;
        case RecordedPart::Announce: Announcement(p.file); break;
        case RecordedPart::PakAnnounce: modPAK::AnnouncePakSound(p.file); break;
        case RecordedPart::Number: SayNumber(p.value); break;
        case RecordedPart::Spell: SpellText(p.file); break;
        case RecordedPart::Beep:
            sound_device::SetPosition(Beeps[0], 0);
            sound_device::Play(Beeps[0], false);
            WaitForSound(Beeps[0]);
            break;
        }
    }
}

std::string Numeral(int64_t n) { return std::to_string(n); }

// A symbol as the system voice says it: a digit or a letter, which every sentence follows
// with punctuation so that "A" is read as the letter, not the article.
std::string SymbolText(char symbol) { return std::string(1, symbol); }

Message Text(const char* id, std::vector<std::string> arguments = {}) {
    Message m;
    m.id = id;
    m.arguments = std::move(arguments);
    return m;
}

Message Counted(const char* id, const char* plural, unsigned long count, std::vector<std::string> arguments) {
    Message m = Text(id, std::move(arguments));
    m.plural = plural;
    m.count = count;
    return m;
}

unsigned long Magnitude(int64_t n) { return static_cast<unsigned long>(n < 0 ? -n : n); }

}  // namespace

std::string Sentence(const Message& m) {
    if (m.id.empty()) {
        std::string joined;
        for (const std::string& a : m.arguments) joined += (joined.empty() ? "" : " ") + a;
        return joined;
    }
    std::string text;
    if (!m.plural.empty()) text = TRN(m.id.c_str(), m.plural.c_str(), m.count);
    else if (!m.context.empty()) text = TRC(m.context.c_str(), m.id.c_str());
    else text = TR(m.id.c_str());
    return FillArguments(text, m.arguments);
}

void Say(const Message& m) {
    // A message with nothing to say (T when every symbol is placed) keeps the last one.
    if (m.id.empty() && m.arguments.empty() && m.recorded.empty()) return;
    if (!g_repeating) g_last = m;
    if (SystemVoiceOn()) {
        const std::string sentence = Sentence(m);
        if (sentence.empty() && m.recorded.empty()) return;
        const Spoken said = SpeakText(sentence, m.wait);
        if (said != Spoken::Recorded) {
            SoundInterrupted = said == Spoken::Cut;
            return;
        }
    }
    PlayRecorded(m);
}

void SayAgain() {
    if (g_last.id.empty() && g_last.recorded.empty()) return;
    g_repeating = true;
    Message again = g_last;
    // Asked for: heard to its end, even when it was only started the first time.
    again.wait = true;
    for (RecordedPart& p : again.recorded) p.wait = true;
    Say(again);
    g_repeating = false;
}

const Message& LastMessage() { return g_last; }

void ForgetLastMessage() { g_last = Message(); }

void KeepAsLastMessage(const Message& message) {
    if (!g_repeating) g_last = message;
}

std::string SystemWordsOf(const std::string& file) { return SpokenWords(file); }

Message Recording(const std::string& file, int32_t pan) {
    Message m = Text("");
    m.id = SpokenWords(file);
    m.recorded = {SoundPart(file, pan)};
    return m;
}

Message Announced(const std::string& file) {
    Message m = Recording(file);
    m.recorded = {Part(RecordedPart::Announce, file)};
    return m;
}

Message StartedRecording(const std::string& file) {
    Message m = Recording(file);
    m.wait = false;
    m.recorded[0].wait = false;
    return m;
}

Message AnnouncedPak(const std::string& entry) {
    Message m = Recording(entry);
    m.recorded = {Part(RecordedPart::PakAnnounce, entry)};
    return m;
}

Message NumberMessage(int32_t n) {
    Message m = Text("", {Numeral(n)});
    m.recorded = {NumberPart(n)};
    return m;
}

Message HighScoreMessage(int32_t score) {
    // TRANSLATORS: %1$s is the best score so far, a number.
    Message m = Text(TR_NOOP("High score: %1$s"), {Numeral(score)});
    m.recorded = {NumberPart(score)};
    return m;
}

Message VersionMessage(int major, int minor, int revision) {
    // TRANSLATORS: %1$s is the version of the game: three numbers with dots.
    Message m = Text(TR_NOOP("Version %1$s"), {Numeral(major) + "." + Numeral(minor) + "." + Numeral(revision)});
    const std::string point = "sounds\\numbers\\point.wav";
    m.recorded = {NumberPart(major), Part(RecordedPart::Announce, point), NumberPart(minor),
                  Part(RecordedPart::Announce, point), NumberPart(revision)};
    return m;
}

Message LocationMessage(int column, int row) {
    // TRANSLATORS: a cell of the grid: %1$s its column, %2$s its row (numbers from 1).
    Message m = Text(TR_NOOP("Column %1$s, row %2$s"), {Numeral(column), Numeral(row)});
    m.recorded = {SoundPart("sounds\\column.wav"), NumberPart(column), SoundPart("sounds\\row.wav"), NumberPart(row)};
    return m;
}

Message CoordinatesMessage(bool basic, int column, int row) {
    // TRANSLATORS: the cursor's place: %1$s its column, %2$s its row (numbers from 1).
    Message m = basic ? Text(TR_NOOP("Coordinates: column %1$s, row %2$s"), {Numeral(column), Numeral(row)})
                      : Text(TR_NOOP("Column %1$s, row %2$s"), {Numeral(column), Numeral(row)});
    if (basic) m.recorded.push_back(SoundPart("sounds\\coords.wav"));
    m.recorded.push_back(NumberPart(column));
    // Waited for: the row number comes after the beep, not on top of it.
    m.recorded.push_back(Part(RecordedPart::Beep));
    m.recorded.push_back(NumberPart(row));
    return m;
}

Message RegionMessage(bool basic, int region) {
    // TRANSLATORS: %1$s is the number of a region (a box of the grid), from 1.
    Message m = Text(TR_NOOP("Region %1$s"), {Numeral(region)});
    if (basic) m.recorded.push_back(SoundPart("sounds\\region.wav"));
    m.recorded.push_back(NumberPart(region));
    return m;
}

Message ScanMessage(const std::string& unitSound, int number) {
    const std::string unit = SoundKey(unitSound);
    // TRANSLATORS: said before the cells of a column, row or region are read one by one;
    // %1$s is its number.
    const char* id = unit == "sounds/column.wav" ? TR_NOOP("Scanning column %1$s")
                     : unit == "sounds/row.wav"  ? TR_NOOP("Scanning row %1$s")
                                                 : TR_NOOP("Scanning region %1$s");
    Message m = Text(id, {Numeral(number)});
    m.recorded = {SoundPart("sounds\\scanning.wav"), SoundPart(unitSound), NumberPart(number)};
    return m;
}

Message EmptyCountsMessage(bool basic, int row, int column, int region) {
    const std::vector<std::string> counts = {Numeral(row), Numeral(column), Numeral(region)};
    // TRANSLATORS: how many cells are still empty in the cursor's row (%1$s), column (%2$s)
    // and region (%3$s).
    Message m = basic ? Text(TR_NOOP("Empty cells: row %1$s, column %2$s, region %3$s"), counts)
                      : Text(TR_NOOP("Row %1$s, column %2$s, region %3$s"), counts);
    if (basic) m.recorded.push_back(SoundPart("sounds\\emptycells.wav"));
    for (const auto& [sound, n] : {std::pair{"sounds\\row.wav", row}, std::pair{"sounds\\column.wav", column},
                                   std::pair{"sounds\\region.wav", region}}) {
        m.recorded.push_back(SoundPart(sound));
        m.recorded.push_back(NumberPart(n));
    }
    return m;
}

Message TimeLeftMessage(int32_t ms) {
    // Minutes and seconds both truncate toward zero so that a time past the limit is
    // spoken as minus minutes and minus seconds of the same size as the overrun.
    const int32_t minutes = ms / 60000;
    const int32_t seconds = (ms % 60000) / 1000;
    const unsigned long m1 = static_cast<unsigned long>(std::abs(minutes));
    const unsigned long s1 = static_cast<unsigned long>(std::abs(seconds));
    // TRANSLATORS: %1$s is a number of minutes (negative past the time limit).
    const std::string minutesText = FillArguments(TRN("%1$s minute", "%1$s minutes", m1), {Numeral(minutes)});
    // TRANSLATORS: %1$s is a number of seconds (negative past the time limit).
    const std::string secondsText = FillArguments(TRN("%1$s second", "%1$s seconds", s1), {Numeral(seconds)});
    // TRANSLATORS: F5 in a timed game: %1$s the minutes ("12 minutes"), %2$s the seconds ("5 seconds").
    Message m = Text(TR_NOOP("Time left: %1$s, %2$s"), {minutesText, secondsText});
    m.recorded = {NumberPart(minutes), SoundPart(m1 == 1 ? "sounds\\minute.wav" : "sounds\\minutes.wav"),
                  NumberPart(seconds), SoundPart(s1 == 1 ? "sounds\\second.wav" : "sounds\\seconds.wav")};
    return m;
}

Message ScoreMessage(int32_t score) {
    // TRANSLATORS: F6 in a timed game; %1$s is the score, a number up to about 100 million.
    Message m = Counted(TRN_NOOP("Score: %1$s point", "Score: %1$s points"), Magnitude(score), {Numeral(score)});
    m.recorded = {NumberPart(score), Part(RecordedPart::Announce, "sounds\\points.wav")};
    return m;
}

Message FinalScoreMessage(int32_t score) {
    // TRANSLATORS: at the end of a won timed game; %1$s is the score.
    Message m = Counted(TRN_NOOP("Your final score was %1$s point", "Your final score was %1$s points"),
                        Magnitude(score), {Numeral(score)});
    m.recorded = {Part(RecordedPart::Announce, "sounds\\yfsw.wav"), NumberPart(score),
                  Part(RecordedPart::Announce, "sounds\\points.wav")};
    return m;
}

Message SymbolCountsMessage(const std::vector<SymbolCount>& counts, int32_t pan, bool oneSymbol) {
    Message m;
    std::string list;
    for (const SymbolCount& c : counts) {
        const unsigned long n = static_cast<unsigned long>(c.count < 0 ? 0 : c.count);
        if (oneSymbol) {
            // TRANSLATORS: T on a filled cell: its symbol %1$s (a digit or a letter, keep the
            // punctuation after it so that a letter is read as a letter) is on the grid %2$s times.
            m = Counted(TRN_NOOP("%1$s: placed %2$s time", "%1$s: placed %2$s times"), n,
                        {SymbolText(c.symbol), Numeral(c.count)});
        } else {
            if (!list.empty()) list += "; ";
            // TRANSLATORS: one symbol of the list said by T on an empty cell: the symbol %1$s
            // (keep the punctuation after it) is on the grid %2$s times.
            list += FillArguments(TRN("%1$s: %2$s time", "%1$s: %2$s times", n), {SymbolText(c.symbol), Numeral(c.count)});
        }
        RecordedPart symbol = SoundPart(c.symbolSound, pan);
        symbol.unlessPressed = !oneSymbol;
        m.recorded.push_back(symbol);
        m.recorded.push_back(Part(RecordedPart::Beep));
        m.recorded.push_back(NumberPart(c.count));
    }
    if (!oneSymbol && !counts.empty()) {
        // TRANSLATORS: T on an empty cell: %1$s lists how often each symbol not yet placed
        // everywhere is on the grid ("1: 5 times; 2: 3 times").
        m.id = TR_NOOP("Symbols placed: %1$s");
        m.arguments = {list};
    }
    return m;
}

Message NotesMessage(const std::vector<std::pair<char, std::string>>& notes, int32_t pan) {
    if (notes.empty()) return Recording("sounds\\nonotes.wav", pan);
    std::string list;
    for (const auto& [symbol, sound] : notes) list += (list.empty() ? "" : ", ") + SymbolText(symbol);
    // TRANSLATORS: S: the notes of the cell, a list of symbols such as "1, 4, 7".
    Message m = Text(TR_NOOP("Notes: %1$s"), {list});
    m.recorded.push_back(SoundPart("sounds\\notes.wav", pan));
    for (const auto& [symbol, sound] : notes) {
        RecordedPart p = SoundPart(sound, pan);
        p.unlessPressed = true;
        m.recorded.push_back(p);
    }
    return m;
}

Message NoteToggledMessage(char symbol, const std::string& symbolSound, bool added, int32_t pan) {
    // TRANSLATORS: a note written into or taken out of the cell; %1$s is its symbol (keep the
    // punctuation after it).
    Message m = added ? Text(TR_NOOP("Note %1$s: added"), {SymbolText(symbol)})
                      : Text(TR_NOOP("Note %1$s: removed"), {SymbolText(symbol)});
    m.recorded = {SoundPart(symbolSound, pan), SoundPart(added ? "sounds\\added.wav" : "sounds\\removed.wav", pan)};
    return m;
}

Message HintMessage(int column, int row, const std::string& techniqueSound, int32_t pan) {
    // TRANSLATORS: a hint: the cell (column %1$s, row %2$s), then %3$s, the reason, one of
    // the hint sentences of this catalog.
    Message m = Text(TR_NOOP("Column %1$s, row %2$s: %3$s"),
                     {Numeral(column), Numeral(row), TR(SpokenWords(techniqueSound).c_str())});
    m.recorded = LocationMessage(column, row).recorded;
    m.recorded.push_back(SoundPart(techniqueSound, pan));
    return m;
}

Message SpelledNameMessage(const std::string& introSound, const std::string& name, bool cutShortens) {
    // TRANSLATORS: %1$s is the name of the stored puzzle, spelled letter by letter.
    Message m = Text(TR_NOOP("Custom puzzle saved as %1$s"), {SpelledForSpeech(name)});
    m.recorded = {Part(RecordedPart::Announce, introSound), Part(RecordedPart::Spell, name)};
    m.recorded[1].unlessCut = cutShortens;
    return m;
}

Message SpelledMessage(const std::string& name) {
    Message m = Text("", {SpelledForSpeech(name)});
    m.recorded = {Part(RecordedPart::Spell, name)};
    return m;
}

std::string SpelledForSpeech(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // One character, however many bytes it takes in UTF-8.
        size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        if (i + len > text.size()) len = text.size() - i;
        const std::string c = text.substr(i, len);
        i += len;
        std::string said;
        // TRANSLATORS: the characters of a spelled name that are not letters or digits.
        if (c == "-") said = TR("dash");
        else if (c == ".") said = TR("period");
        else if (c == " ") said = TR("space");
        else if (c == "_") said = TR("underscore");
        else said = c;
        // Each one followed by a comma: the synthesiser reads a lone "A" as a letter, with a
        // short pause between letters.
        if (!out.empty()) out += ", ";
        out += said;
    }
    return out;
}

}  // namespace common
