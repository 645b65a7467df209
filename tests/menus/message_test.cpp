// The messages: each one text for the system voice, its English sentence, its sentence in a
// catalog's language, and for the recorded voice exactly the recordings the game played
// before there were messages; and the system voice's manners in the menus.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "audio/message.h"
#include "audio/speech.h"
#include "audio/voice.h"
#include "common/catalog.h"
#include "common/options.h"
#include "common/version.h"
#include "input/keyboard.h"
#include "menu_fixture.h"
#include "platform/virtual/virtual_speech.h"
#include "support/mo_file.h"

namespace {

using namespace common::keys;
using Names = std::vector<std::string>;

class MessageTest : public menutest::SpeechMenuTest {
protected:
    void SetUp() override {
        SpeechMenuTest::SetUp();
        // One-word recordings, equally long, for the words that stand around the numbers. Singular
        // and plural of minute and second are separate files, so a wrong choice between them shows
        // as a different name in Recorded().
        for (const char* f : {"column", "row", "region", "coords", "emptycells", "scanning", "points", "yfsw",
                              "minute", "minutes", "second", "seconds", "notes", "nonotes", "added", "removed"})
            WriteFile(std::string("sounds/") + f + ".wav", menutest::Mono(menutest::kWordMs));
        // Goes with the case of time past the limit, where -1 is said as a number.
        WriteFile("sounds/numbers/minus.wav", menutest::Mono(menutest::kWordMs));
        WriteFile("system/savecust.wav", menutest::Mono(menutest::kItemMs));
        // The characters of "AI-Hi 2.", the name spelled in the table below. Capital and small i
        // are separate recordings, and the signs go by name: the hyphen is "minus" here, although
        // its text is "dash".
        for (const char* f : {"A", "I", "H", "i", "minus", "2", "period", "space"})
            WriteFile(std::string("system/initials/") + f + ".wav", menutest::Mono(menutest::kWordMs));
    }
    // The language and the catalog folder are held by common, not by the fixture, so they outlive
    // a test. Without these two calls a test run after UseFrench() would still get French
    // sentences.
    void TearDown() override {
        common::UseLanguage("en");
        common::SetCatalogFolder("");
        SpeechMenuTest::TearDown();
    }
    // The system speech as the stored choice, and answering.
    void SystemVoiceOn() {
        SpeechMenuTest::SystemVoiceOn();
        // An ASSERT in a helper leaves the helper, not the test: the failure is recorded, but the
        // caller goes on.
        ASSERT_TRUE(common::SystemVoiceOn());
    }
    // The recordings played, effects and seagulls aside (beeps kept: they sit between words).
    Names Recorded() const {
        Names out;
        // rfind with position 0 is a test for the prefix: it returns 0 if the name begins with it
        // and npos otherwise, without searching further into the name.
        for (const std::string& n : Spoken())
            if (n.rfind("system/menu/menuloop", 0) != 0) out.push_back(n);
        return out;
    }
    void UseFrench() {
        // The entry with the empty key is the header, which gives the charset and the plural rule.
        // A plural entry joins its forms with a NUL, in the key as in the translation; the
        // std::string around the first literal makes '\0' an appended character instead of pointer
        // arithmetic. "High score" is left out, so that a test can see the English fallback.
        WriteFile("locale/fr.mo",
                  testmo::MoFile({{"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n > 1);\n"},
                                  {"Column %1$s, row %2$s", "Ligne %2$s, colonne %1$s"},
                                  {std::string("Score: %1$s point") + '\0' + "Score: %1$s points",
                                   std::string("Score : %1$s point") + '\0' + "Score : %1$s points"},
                                  {"Main menu", "Menu principal"},
                                  {"dash", "tiret"},
                                  {"Custom puzzle saved as %1$s", "Grille enregistrée sous %1$s"}}));
        // The folder has to be known before the language is chosen, as "fr" is looked up in it as
        // fr.mo.
        common::SetCatalogFolder(FolderName() + "/locale");
        ASSERT_TRUE(common::UseLanguage("fr"));
    }
};

// One message and what is expected of it in both voices. The message and the old playback are
// functions, so filling the table plays nothing and each use builds the message afresh.
struct Case {
    const char* what;
    std::function<common::Message()> message;
    std::function<void()> before;  // what the game played for it before there were messages
    // The whole text handed to the system voice, with English plurals and no trace of the beeps
    // that the recorded voice puts between numbers.
    std::string english;
};

// The table is built on the first call and kept, so the reference stays valid. Its functions run
// after this one has returned, which is why those that need the local beep capture it by value.
const std::vector<Case>& Cases() {
    using namespace common;
    // The beep as the game played it, from the middle. It is waited for, so the number after it
    // comes later in the trace and does not start over it.
    auto beep = [] {
        sound_device::SetPosition(Beeps[0], 0);
        sound_device::Play(Beeps[0], false);
        WaitForSound(Beeps[0]);
    };
    static const std::vector<Case> cases = {
        {"V", [] { return VersionMessage(kVersionMajor, kVersionMinor, kVersionRevision); },
         [] {
             // The recorded voice says just the numbers and the points; the word "Version" exists
             // in the text alone. The sentence is put together from the same constants, so a new
             // version number needs no change here.
             SayNumber(kVersionMajor);
             Announcement("sounds\\numbers\\point.wav");
             SayNumber(kVersionMinor);
             Announcement("sounds\\numbers\\point.wav");
             SayNumber(kVersionRevision);
         },
         "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
             std::to_string(kVersionRevision)},
        {"H", [] { return HighScoreMessage(0); }, [] { SayNumber(0); }, "High score: 0"},
        {"F5", [] { return TimeLeftMessage(12 * 60000 + 5000); },
         [] {
             // 12 * 60000 + 5000 ms is 12 minutes and 5 seconds. Both counts take the plural
             // recordings.
             SayNumber(12);
             PlaySoundNP("sounds\\minutes.wav", 0, true);
             SayNumber(5);
             PlaySoundNP("sounds\\seconds.wav", 0, true);
         },
         "Time left: 12 minutes, 5 seconds"},
        {"F5 past the limit", [] { return TimeLeftMessage(-61500); },
         [] {
             // -61500 ms is cut towards zero: -1 minute, and the -1500 ms left give -1 second.
             // Rounding down would give -2 minutes. With -1 the singular is used, in the
             // recordings and in the text.
             SayNumber(-1);
             PlaySoundNP("sounds\\minute.wav", 0, true);
             SayNumber(-1);
             PlaySoundNP("sounds\\second.wav", 0, true);
         },
         "Time left: -1 minute, -1 second"},
        {"F6, a long score", [] { return ScoreMessage(47123456); },
         [] {
             // Eight digits, written in the sentence without separators between the thousands.
             SayNumber(47123456);
             Announcement("sounds\\points.wav");
         },
         "Score: 47123456 points"},
        {"a location", [] { return LocationMessage(3, 1); },
         [] {
             PlaySoundNP("sounds\\column.wav", 0, true);
             SayNumber(3);
             PlaySoundNP("sounds\\row.wav", 0, true);
             SayNumber(1);
         },
         "Column 3, row 1"},
        {"Home in basic mode", [] { return CoordinatesMessage(true, 4, 9); },
         [beep] {
             // Basic mode plays no words for column and row, just a beep between the two numbers.
             // The text has no beep and has to name both.
             PlaySoundNP("sounds\\coords.wav", 0, true);
             SayNumber(4);
             beep();
             SayNumber(9);
         },
         "Coordinates: column 4, row 9"},
        {"R in advanced mode", [] { return EmptyCountsMessage(false, 2, 0, 5); },
         [] {
             // Here each count follows its own word, so no beep is needed. A count of 0 is said
             // like the others, not left out.
             PlaySoundNP("sounds\\row.wav", 0, true);
             SayNumber(2);
             PlaySoundNP("sounds\\column.wav", 0, true);
             SayNumber(0);
             PlaySoundNP("sounds\\region.wav", 0, true);
             SayNumber(5);
         },
         "Row 2, column 0, region 5"},
        {"T on a filled cell", [] { return SymbolCountsMessage({{'8', "sounds\\numbers\\8.wav", 7}}, 0, true); },
         [beep] {
             // A filled cell asks about one symbol, hence the short sentence, "8: placed 7 times",
             // without the heading that the list for an empty cell has.
             PlaySoundNP("sounds\\numbers\\8.wav", 0, true);
             beep();
             SayNumber(7);
         },
         "8: placed 7 times"},
        {"T on an empty cell",
         [] {
             // Three symbols with the counts 5, 1 and 3, so that one sentence holds both "times"
             // and "time".
             return SymbolCountsMessage({{'1', "sounds\\numbers\\1.wav", 5},
                                         {'2', "sounds\\numbers\\2.wav", 1},
                                         {'A', "system\\initials\\A.wav", 3}},
                                        -2000, false);
         },
         [beep] {
             // The old order for each symbol: its recording at the given position, a beep, then
             // the count. The position -2000 goes to the symbol's recording; the beep is played at
             // 0, and SayNumber() is given none.
             for (auto [sound, n] : {std::pair{"sounds\\numbers\\1.wav", 5}, std::pair{"sounds\\numbers\\2.wav", 1},
                                     std::pair{"system\\initials\\A.wav", 3}}) {
                 PlaySoundNP(sound, -2000, true);
                 beep();
                 SayNumber(n);
             }
         },
         "Symbols placed: 1: 5 times; 2: 1 time; A: 3 times"},
        {"S", [] { return NotesMessage({{'2', "sounds\\numbers\\2.wav"}, {'A', "system\\initials\\A.wav"}}, 500); },
         [] {
             // The heading and both symbols get the same position, 500. In the text, commas take
             // the place of the pauses between recordings.
             PlaySoundNP("sounds\\notes.wav", 500, true);
             PlaySoundNP("sounds\\numbers\\2.wav", 500, true);
             PlaySoundNP("system\\initials\\A.wav", 500, true);
         },
         "Notes: 2, A"},
        {"a spelled name", [] { return SpelledNameMessage("system\\savecust.wav", "AI-Hi 2.", false); },
         [] {
             // The introduction is one recording, then the name goes character by character. In
             // the text, letters keep their case and digits stay digits, while the hyphen, the
             // space and the full stop become words.
             Announcement("system\\savecust.wav");
             SpellText("AI-Hi 2.");
         },
         "Custom puzzle saved as A, I, dash, H, i, space, 2, period"},
        {"a one-recording message", [] { return Announced("system\\menu\\main\\item3.wav"); },
         [] { Announcement("system\\menu\\main\\item3.wav"); }, "Resume the saved game"},
        {"a theme title with letters", [] { return AnnouncedPak("abc/title.wav"); },
         [] { modPAK::AnnouncePakSound("abc/title.wav"); }, "A, B, C"},
    };
    return cases;
}

// Takes each case through the recorded voice first, where the old calls and the message must leave
// the same trace, then through the system voice, where the message must be a single text.
TEST_F(MessageTest, EachMessageIsOneSentenceForTheSystemVoiceAndTheSameRecordingsAsBefore) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The recorded voice: what the game played before, then the message; the same.
        c.before();
        const Names before = Recorded();
        // Without this, a case whose recordings were missing from the trace could pass by
        // comparing nothing with nothing.
        ASSERT_FALSE(before.empty());
        // The old playback is in the trace by now and has been copied to before. It is cleared so
        // that Recorded() below holds the message alone.
        vplat::ClearSoundTrace();
        common::Say(c.message());
        EXPECT_EQ(Recorded(), before);
        EXPECT_TRUE(vplat::SystemSpeechLog().empty());

        // The system voice: one text, the sentence, and no spoken recording.
        Restart();
        // The voice is switched on after Restart(), and the Restart() at the end of the pass
        // undoes it: the next case begins in the recorded voice and expects an empty speech log.
        SystemVoiceOn();
        vplat::ClearSoundTrace();
        common::Say(c.message());
        EXPECT_EQ(Texts(), Names{c.english});
        // Sentence() must give the same text without saying it.
        EXPECT_EQ(common::Sentence(c.message()), c.english);
        for (const std::string& played : Recorded())
            EXPECT_EQ(played.rfind("sounds/beep", 0), std::string::npos) << "nothing recorded between the words: " << played;
        // Stricter than the loop above, which names a stray beep; here no recording at all may
        // remain. Recorded()[0] is evaluated only when the check fails, and then the list has a
        // first element.
        EXPECT_TRUE(Recorded().empty()) << Recorded()[0];
        Restart();
    }
}

TEST_F(MessageTest, TheSentencesComeFromTheCatalogOfTheLanguageWithItsOrderAndPlurals) {
    UseFrench();
    // The catalog has "Ligne %2$s, colonne %1$s": the row, second argument, comes first. The
    // numbers in the placeholders, not their order, pick the arguments.
    EXPECT_EQ(common::Sentence(common::LocationMessage(3, 1)), "Ligne 1, colonne 3") << "the arguments reordered";
    EXPECT_EQ(common::Sentence(common::ScoreMessage(1)), "Score : 1 point");
    // The rule n > 1 gives form 0 for 0 and for 1, and form 1 for 2. The English rule would use
    // the plural for 0.
    EXPECT_EQ(common::Sentence(common::ScoreMessage(0)), "Score : 0 point") << "French counts 0 as singular";
    EXPECT_EQ(common::Sentence(common::ScoreMessage(2)), "Score : 2 points");
    // A single recording also has an English sentence, and that sentence is the key looked up in
    // the catalog.
    EXPECT_EQ(common::Sentence(common::Announced("system\\menu\\main\\title.wav")), "Menu principal");
    // The word for the hyphen is translated by its own entry, "dash", and then joined to the
    // letters, which have no entry and stay as they are.
    EXPECT_EQ(common::Sentence(common::SpelledNameMessage("system\\savecust.wav", "a-b", false)),
              "Grille enregistrée sous a, tiret, b");
    EXPECT_EQ(common::Sentence(common::HighScoreMessage(5)), "High score: 5") << "untranslated: English";
    // The recorded voice is English whatever the catalog.
    common::Say(common::LocationMessage(3, 1));
    // The column still comes first: the French order changes the sentence and leaves the
    // recordings alone.
    EXPECT_EQ(Recorded(), (Names{"sounds/column.wav", "sounds/numbers/3.wav", "sounds/row.wav", "sounds/numbers/1.wav"}));
}

// Checks the repeat twice: by a direct call to SayAgain() in the recorded voice, and by the key
// inside a running menu in the system voice.
TEST_F(MessageTest, F9SaysTheLastMessageAgainInEitherVoice) {
    common::Say(common::LocationMessage(2, 5));
    // Drops the first saying, so that what follows is the repeat alone.
    vplat::ClearSoundTrace();
    common::SayAgain();
    EXPECT_EQ(Recorded(), (Names{"sounds/column.wav", "sounds/numbers/2.wav", "sounds/row.wav", "sounds/numbers/5.wav"}));

    SystemVoiceOn();
    // In a menu: the item moved to, then F9.
    Script({Down, F9, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const Names texts = Texts();
    // Down says "Game mode", F9 says it again and Escape adds no text, so the two are the last in
    // the log. The size is asserted first because size() - 2 would wrap round on a shorter list.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Game mode");
    EXPECT_EQ(texts.back(), "Game mode");
}

TEST_F(MessageTest, TheSystemVoiceNamesTheGameOnceAndF12SkipsThatAlone) {
    SystemVoiceOn();
    vplat::SetSystemSpeechPace(100);  // "Tavimo": 0.6 s
    // At 100 ms a letter "Tavimo" lasts until about 600 ms, so a press at 200 ms falls inside it.
    // Escape waits until 8000 ms, to let the title and the first item be heard in full.
    vplat::Tap(F12, 200);
    vplat::Tap(Escape, 8000);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const auto& log = vplat::SystemSpeechLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].text, "Tavimo");
    EXPECT_TRUE(log[0].cut);
    EXPECT_EQ(log[1].text, "Main menu");
    EXPECT_FALSE(log[1].cut) << "F12 skipped one message, not the next";
    EXPECT_EQ(log[2].text, "Start a game");

    // The main menu coming back does not name the game again.
    const size_t said = log.size();
    // Tap() takes a time on the virtual clock, which has moved on during the first menu; hence the
    // offset from Clock().
    vplat::Tap(Escape, vplat::Clock() + 6000);
    menu::MainMenu();
    ASSERT_GT(vplat::SystemSpeechLog().size(), said);
    EXPECT_EQ(vplat::SystemSpeechLog()[said].text, "Main menu");
}

TEST_F(MessageTest, ARefusedResumeKeepsTheMenusPlaceInTheSystemVoice) {
    SystemVoiceOn();
    // Down three times to "Resume the saved game" (there is none), Enter, then Down.
    Script({Down, Down, Down, Enter, Down, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    Names texts = Texts();
    const auto resume = std::find(texts.begin(), texts.end(), "Resume the saved game");
    ASSERT_NE(resume, texts.end());
    // Everything after the item is compared, not just the next text: a repeated title or item
    // after the refused Enter would fail here.
    EXPECT_EQ(Names(resume + 1, texts.end()), Names{"Make a custom puzzle"})
        << "the buzz, then silence on the same item; Down goes on from it";
    EXPECT_EQ(Count(Spoken(), "sounds/invalid.wav"), 1);
}

TEST_F(MessageTest, AChosenOptionIsSaidAloneAndAQuestionIsNotAskedAgain) {
    SystemVoiceOn();
    // Options (Up twice), Quick transitions, On, then Down to the next option.
    Script({Up, Up, Enter, Enter, Down, Enter, Down, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_TRUE(common::QuickTransitions);
    const Names texts = Texts();
    // The first "On" is the item Down moved to in the list of values. The one after it confirms
    // the choice made with Enter.
    const auto on = std::find(texts.begin(), texts.end(), "On");
    ASSERT_NE(on, texts.end());
    // Makes on[1] and on[2] below valid to read.
    ASSERT_GE(texts.end() - on, 3);
    EXPECT_EQ(on[1], "On") << "the value chosen";
    EXPECT_EQ(on[2], "High contrast") << "no \"Options, Quick transitions\" again: the next option, moved to";

    // After a question, the yes/no menu names the item alone.
    Restart();
    SystemVoiceOn();
    // Enter takes the item the yes/no menu opens on, which is "Yes". The single text shows that no
    // title was said before it.
    vplat::Tap(Enter, 3000);
    EXPECT_TRUE(menu::AskYesNo());
    EXPECT_EQ(Texts(), Names{"Yes"});
}

TEST_F(MessageTest, LeftAndRightOfTheStereoDemonstrationStayRecordedAndPlaced) {
    SystemVoiceOn();
    menu::StereoDemo();
    EXPECT_EQ(Count(Spoken(), "system/menu/left.wav"), 1);
    EXPECT_EQ(Count(Spoken(), "system/menu/right.wav"), 1);
    EXPECT_TRUE(Texts().empty());
    // Each where it says: the pan of its buffer when it started.
    std::map<int32_t, int32_t> pan;
    std::map<std::string, int32_t> heardAt;
    for (const auto& e : vplat::SoundTrace()) {
        if (e.op == "pan") pan[e.buffer] = e.value;
        if (e.op == "play") heardAt[Relative(e.name)] = pan[e.buffer];
    }
    // Negative is left and positive is right. A word never played, or played without a pan, reads
    // as 0 from the map and fails both strict comparisons.
    EXPECT_LT(heardAt["system/menu/left.wav"], 0);
    EXPECT_GT(heardAt["system/menu/right.wav"], 0);
}

}  // namespace
