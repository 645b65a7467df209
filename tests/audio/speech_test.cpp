// Numbers spoken from number words, and text spelled letter by letter.
#include <cctype>
#include <climits>

#include "audio/speech.h"
#include "audio_fixture.h"
#include "input/keyboard.h"

namespace {

// Number words are real files in the test folder, so a spoken number can be read back as the list
// of sound files the game opened. Each lasts 2 clock units, which keeps the waiting between words
// short.
class SpeechTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Numbers from 1 to 19 have a recording each; above that only the tens do, so 21 has to be
        // put together from "20" and "1".
        for (int i = 1; i <= 19; ++i) WriteSound("sounds/numbers/" + std::to_string(i) + ".wav", 2);
        for (int i = 2; i <= 9; ++i) WriteSound("sounds/numbers/" + std::to_string(i) + "0.wav", 2);
        for (const char* w : {"zero", "hundred", "thousand", "million", "billion", "minus"})
            WriteSound(std::string("sounds/numbers/") + w + ".wav", 2);
    }

    // The words played: the created files under sounds/numbers/, without folder or ".wav".
    std::vector<std::string> Words() const {
        std::vector<std::string> out;
        for (const std::string& f : Created()) {
            // A sound from any other folder fails here by name, instead of turning up as a garbled
            // word in the comparison.
            EXPECT_EQ(f.rfind("sounds/numbers/", 0), 0u) << f;
            // The folder prefix is 15 characters and ".wav" is 4, so "sounds/numbers/20.wav" (21
            // characters) leaves "20".
            out.push_back(f.substr(15, f.size() - 15 - 4));
        }
        return out;
    }
};

TEST_F(SpeechTest, SayNumberSpeaksTheNumberWords) {
    using W = std::vector<std::string>;
    struct Case {
        int32_t n;
        W words;
    };
    // The number is spoken in groups of three digits, each followed by its scale word, and a group
    // of zeros is silent: 1000001000 has no "million". 12345 splits into 12 and 345, giving "12
    // thousand" and then "3 hundred 40 5". The magnitude of INT32_MIN, 2147483648, does not fit an
    // int32_t, so that row fails if the sign is simply flipped in 32 bits.
    const Case cases[] = {
        {0, {"zero"}},
        {5, {"5"}},
        {10, {"10"}},
        {15, {"15"}},
        {20, {"20"}},
        {21, {"20", "1"}},
        {100, {"1", "hundred"}},
        {101, {"1", "hundred", "1"}},
        {110, {"1", "hundred", "10"}},
        {999, {"9", "hundred", "90", "9"}},
        {1000, {"1", "thousand"}},
        {1100, {"1", "thousand", "1", "hundred"}},
        {10010, {"10", "thousand", "10"}},
        {12345, {"12", "thousand", "3", "hundred", "40", "5"}},
        {21000, {"20", "1", "thousand"}},
        {110000, {"1", "hundred", "10", "thousand"}},
        {100001, {"1", "hundred", "thousand", "1"}},
        {1000000, {"1", "million"}},
        {1000015, {"1", "million", "15"}},
        {19000000, {"19", "million"}},
        {20000000, {"20", "million"}},
        {100000000, {"1", "hundred", "million"}},
        {999999999, {"9", "hundred", "90", "9", "million", "9", "hundred", "90", "9", "thousand", "9", "hundred", "90", "9"}},
        {1000000000, {"1", "billion"}},
        {1000001000, {"1", "billion", "1", "thousand"}},
        {1012000000, {"1", "billion", "12", "million"}},
        {2147483647, {"2", "billion", "1", "hundred", "40", "7", "million", "4", "hundred", "80", "3", "thousand", "6",
                      "hundred", "40", "7"}},
        {-7, {"minus", "7"}},
        {-21, {"minus", "20", "1"}},
        {-100000, {"minus", "1", "hundred", "thousand"}},
        {-123456789, {"minus", "1", "hundred", "20", "3", "million", "4", "hundred", "50", "6", "thousand", "7",
                      "hundred", "80", "9"}},
        {INT32_MIN, {"minus", "2", "billion", "1", "hundred", "40", "7", "million", "4", "hundred", "80", "3",
                     "thousand", "6", "hundred", "40", "8"}},
    };
    for (const Case& c : cases) {
        // Each row lists only its own words, so the trace has to start empty every time round.
        vplat::ClearSoundTrace();
        common::SayNumber(c.n);
        EXPECT_EQ(Words(), c.words) << c.n;
    }
    EXPECT_TRUE(vplat::Messages().empty());
}

// Each word is heard to its end before the next, and F12 skips just the word it falls on.
TEST_F(SpeechTest, SayNumberWaitsForEachWord) {
    // Replaces the short recording from SetUp with one of 300, long enough that the key press must
    // fall inside it.
    WriteSound("sounds/numbers/hundred.wav", 300);
    // The press is scheduled before the call because SayNumber returns only after it has waited
    // for its words.
    vplat::Tap(common::keys::F12, 10);
    common::SayNumber(101);
    const auto plays = Events("play");
    // An ASSERT, as the lines below index the three plays: "1", "hundred", "1".
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_GE(plays[1]->time, 2u);
    EXPECT_EQ(plays[2]->time, 10u);  // "hundred" skipped at the press
    // The last "1" starts at 10 and lasts 2, so it too is waited for. An unskipped "hundred" would
    // have pushed the clock past 300, far over the upper bound.
    EXPECT_GE(vplat::Clock(), 12u);
    EXPECT_LT(vplat::Clock(), 20u);
}

// Letters and signs last 100 and the beep 50, and the tests below work out from these lengths
// which sound a key press falls on.
class SpellTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Letters on disk in upper case: the spelling finds them from either case.
        for (char c = 'A'; c <= 'E'; ++c) WriteSound(std::string("system/initials/") + c + ".wav", 100);
        WriteSound("system/initials/7.wav", 100);
        for (const char* w : {"minus", "period", "space"})
            WriteSound(std::string("system/initials/") + w + ".wav", 100);
        WriteSound("sounds/beep0.wav", 50);
        // The beep is loaded once into a shared buffer, so it leaves no "create" event when
        // played; Heard() knows it by its buffer instead.
        common::CreateSoundBuffer(common::Beeps[0], "sounds\\beep0.wav");
        // Drops the "create" event of the beep itself, which Heard() would otherwise list as a
        // spelled sound.
        vplat::ClearSoundTrace();
    }

    // What was heard: file names under system/initials/, or "beep". Where the file system
    // ignores case, the letter was opened under the case it was asked by: the file on disk
    // is the upper-case one all the same.
    std::vector<std::string> Heard() const {
        const bool blind = CaseBlindFolder();
        std::vector<std::string> out;
        for (const auto& e : vplat::SoundTrace()) {
            if (e.op == "create") {
                // "initials/" is 9 characters, so "system/initials/minus.wav" becomes "minus.wav".
                std::string name = e.name.substr(e.name.find("initials/") + 9);
                // Five characters means one character plus ".wav", so "a.wav" becomes "A.wav"
                // while "minus.wav" is left alone. The cast to unsigned char is needed because
                // toupper is undefined for negative values.
                if (blind && name.size() == 5) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
                out.push_back(name);
            }
            if (e.op == "play" && e.buffer == common::Beeps[0]) out.push_back("beep");
        }
        return out;
    }
};

TEST_F(SpellTest, SpellsLettersSignsAndBeepsForTheRest) {
    using H = std::vector<std::string>;
    struct Case {
        std::string text;
        H heard;
    };
    // The "\xFF" "a" literal is split in two because a hex escape takes in every hex digit that
    // follows, and "a" is one.
    const Case cases[] = {
        {"a-b", {"A.wav", "minus.wav", "B.wav"}},
        {"E7. c", {"E.wav", "7.wav", "period.wav", "space.wav", "C.wav"}},
        {"\xC3\xA9", {"beep"}},  // é: one character, one beep
        {"/", {"beep"}},
        {"a//b", {"A.wav", "beep", "beep", "B.wav"}},
        {"\xFF" "a", {"beep", "A.wav"}},  // a stray byte is a character of its own
        {"", {}},
    };
    for (const Case& c : cases) {
        vplat::ClearSoundTrace();
        common::SpellText(c.text);
        EXPECT_EQ(Heard(), c.heard) << c.text;
        // A beep for an unknown character does not count as an interruption.
        EXPECT_FALSE(common::SoundInterrupted) << c.text;
    }
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(SpellTest, AKeyDuringALetterEndsTheSpelling) {
    // The expected "A" and "B" show that a flag still set from before does not stop the spelling
    // at its start.
    common::SoundInterrupted = true;  // left over from an earlier announcement
    // "A" plays from 0 to 100 and "B" would play to 200, so a press at 150 falls in the middle of
    // "B" and "C" is not opened.
    vplat::Tap(common::keys::Down, 150);
    common::SpellText("abcde");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.wav", "B.wav"}));
    EXPECT_TRUE(common::SoundInterrupted);
    // The clock stands exactly at the press: the rest of "B" is not waited for.
    EXPECT_EQ(vplat::Clock(), 150u);
    // The key that ended the spelling is not used up by it; the next poll still reports it, so the
    // press can also do its normal work.
    common::PollKeyboard();
    EXPECT_TRUE(common::KeyPressed(common::keys::Down, 0));
}

TEST_F(SpellTest, F12SkipsABeepButNotTheSpelling) {
    // The beep would last until 50 but is cut at 20; "A" then takes its full 100, so the clock
    // ends near 120 and not near 150.
    vplat::Tap(common::keys::F12, 20);
    common::SpellText("/a");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"beep", "A.wav"}));
    // Unlike Down in the test above, F12 leaves the flag clear, which is why "A" still follows.
    EXPECT_FALSE(common::SoundInterrupted);
    EXPECT_GE(vplat::Clock(), 120u);
    EXPECT_LT(vplat::Clock(), 130u);
}

}  // namespace
