// The option "Voice": the words as text to the system speech (the virtual backend records
// what it was handed and speaks it in virtual time), the cuts, the rate, the fallback to
// the recordings, and the key describer in both voices.
#include <gtest/gtest.h>

#include "audio/voice.h"
#include "common/options.h"
#include "input/keyboard.h"
#include "menu_fixture.h"
#include "platform/virtual/virtual_speech.h"

namespace {

using namespace common::keys;
using Names = std::vector<std::string>;

// Runs whole menus with keys scripted in virtual time, then reads two logs: Texts() for what the
// system speech was handed and RecordedWords() for what was played instead.
class VoiceTest : public menutest::SpeechMenuTest {
protected:
    void SetUp() override {
        SpeechMenuTest::SetUp();
        for (const char* f : {"alert", "nospeech"}) WriteFile(std::string("system/alerts/") + f + ".wav", menutest::Mono(200));
        // One recording for each thing the key describer test expects to hear, "none" being the
        // answer to an unknown key.
        for (const char* f : {"title", "down", "f5", "none", "alt", "f11", "escape"})
            WriteFile(std::string("system/keys/") + f + ".wav", menutest::Mono(menutest::kItemMs));
    }
    // The speed is held by common and one test here sets it to the fastest. Left so, it would
    // raise the rate that other tests expect to be 0.
    void TearDown() override {
        common::SpeechSpeed = 0;
        SpeechMenuTest::TearDown();
    }
    // Spoken recordings started: menus, alerts, keys, numbers (effects and the loop aside).
    Names RecordedWords() const {
        Names out;
        for (const std::string& name : Spoken())
            if (name.find("seagull") == std::string::npos && name.rfind("system/menu/menuloop", 0) != 0 &&
                name != "sounds/invalid.wav" && name != "system/alerts/alert.wav")
                out.push_back(name);
        return out;
    }
};

TEST_F(VoiceTest, AMenuWalkHandsEveryWordOverAsTextInOrderAndPlaysNoSpokenRecording) {
    // The argument adds a line to the stored settings; the high score in it is the number H must
    // say at the end.
    SystemVoiceOn("PHS=1234567\n");
    ASSERT_TRUE(common::SystemVoice) << "PVOICE=1 reads as the system speech";
    // The theme menu (Down twice, Enter), its second theme, back; H says the high score.
    Script({Down, Down, Enter, Down, Escape, H, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    // "Sound theme" comes twice, first as the item moved to and then as the title of the menu it
    // opens. After Escape the main menu starts over from its title and first item. "Tavimo" is not
    // repeated.
    const Names want = {"Tavimo",      "Main menu", "Start a game", "Game mode", "Sound theme",
                        "Sound theme", "Numbers",   "A, B, C",        "Main menu", "Start a game",
                        "High score: 1234567"};
    EXPECT_EQ(Texts(), want);
    EXPECT_EQ(RecordedWords(), Names{}) << "every word went to the system speech";
    for (const auto& t : vplat::SystemSpeechLog()) EXPECT_EQ(t.rate, 0) << "normal speed is the player's own rate";
}

TEST_F(VoiceTest, AKeyCutsTheSpeechAtOnceAndIsActedOnEveryPressInOrder) {
    SystemVoiceOn();
    // At 100 ms a letter the opening takes about 2.7 s, so it is long over when the first key
    // comes at 20000 ms.
    vplat::SetSystemSpeechPace(100);  // "Game mode" lasts 0.9 s
    // Down three times at 8 a second, held 40 ms each, then Escape.
    const uint32_t t = 20000;
    // The presses are 125 ms apart while the shortest item lasts 900 ms, so the first two items
    // are still being spoken when the next key goes down.
    for (int i = 0; i < 3; ++i) vplat::Tap(Down, t + 125 * i, 40);
    vplat::Tap(Escape, t + 5000);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const auto& log = vplat::SystemSpeechLog();
    ASSERT_GE(log.size(), 3u);
    // The opening stands before them in the log, so the three items are counted from its end; the
    // Escape adds no text.
    const size_t first = log.size() - 3;
    const char* items[] = {"Game mode", "Sound theme", "Resume the saved game"};
    for (size_t i = 0; i < 3; ++i) {
        const auto& said = log[first + i];
        EXPECT_EQ(said.text, items[i]);
        const uint32_t key = t + 125 * static_cast<uint32_t>(i);
        // The times are unsigned: a text handed over before its key would wrap to a huge
        // difference and fail, so this also proves the order.
        EXPECT_LE(said.time - key, 10u) << said.text << ": the text is handed over within 10 ms of the key";
        // The third item has no key after it for nearly five seconds. Its 21 letters take 2.1 s,
        // so it ends by itself.
        if (i < 2) {
            EXPECT_TRUE(said.cut) << said.text;
            EXPECT_LE(said.ended - (key + 125), 2u) << said.text << " is cut when the next key goes down";
        }
    }
    EXPECT_FALSE(log.back().cut) << "the last item is heard to its end";
}

TEST_F(VoiceTest, AKeyCutsSpeechThatNoWaitHoldsAndTheMenuActsOnIt) {
    SystemVoiceOn();
    vplat::SetSystemSpeechPace(100);  // "Tavimo": 0.6 s, not waited for
    // 200 ms falls inside "Tavimo", which ends at about 600 ms if left alone.
    vplat::Tap(Down, 200, 40);
    vplat::Tap(Escape, 8000);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const auto& log = vplat::SystemSpeechLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].text, "Tavimo");
    EXPECT_TRUE(log[0].cut);
    EXPECT_LE(log[0].ended, 220u) << "cut as soon as the menu takes the key";
    // Second in the log, so neither "Main menu" nor "Start a game" was handed over in between.
    EXPECT_EQ(log[1].text, "Game mode") << "Down acted on: the title and the first item typed past";
}

TEST_F(VoiceTest, TheRateFollowsTheSpeechSpeedAndTheChoiceIsHeardAtItsNewRate) {
    SystemVoiceOn();
    // Options (Up twice), speech speed (its third item), Fastest, then out.
    Script({Up, Up, Enter, Down, Down, Enter, Down, Down, Down, Enter, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    // The steps count from 0, so three times Down from normal speed reaches 3.
    EXPECT_EQ(common::SpeechSpeed, 3);
    const auto& log = vplat::SystemSpeechLog();
    // -1 stands for not found. If the text never came, the checks below fail, as they want 0 for
    // the first and more than that for the second.
    int before = -1, after = -1;
    for (size_t i = 0; i < log.size(); ++i) {
        // Keeps the first rate found, from when the option was moved to and the speed was still
        // normal.
        if (log[i].text == "Speech speed" && before < 0) before = log[i].rate;
        // Two "Fastest" in a row: the first is the value moved to, still at the old rate, the
        // second the choice confirmed. The bound on i + 1 comes before the read of the next entry.
        if (log[i].text == "Fastest" && i + 1 < log.size() && log[i + 1].text == "Fastest") after = log[i + 1].rate;
    }
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, before) << "the chosen step is said again at its own, higher rate";
    EXPECT_EQ(after, common::SystemSpeechRate(3));
    // All four steps must rise strictly, so no two speeds sound the same.
    for (unsigned s = 1; s < 4; ++s) EXPECT_GT(common::SystemSpeechRate(s), common::SystemSpeechRate(s - 1));
}

TEST_F(VoiceTest, ChoosingTheVoiceKeepsItAtOnceAndSaysTheChoiceInTheNewVoice) {
    // Options (Up twice), Voice (before the language, the last option: Up twice), System
    // speech (Down), Enter.
    Script({Up, Up, Enter, Up, Up, Enter, Down, Enter, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_TRUE(common::SystemVoice);
    EXPECT_NE(Store().find("PVOICE=1"), std::string::npos) << Store();
    const Names texts = Texts();
    ASSERT_FALSE(texts.empty());
    // The menus up to the choice were recorded, which makes the confirmation the first text in the
    // log.
    EXPECT_EQ(texts[0], "System speech") << "the choice, said by the system speech";
    // Played once, when Down moved to it. A second time would mean that the confirmation still
    // came in the old voice.
    EXPECT_EQ(Count(Spoken(), "system/menu/voice/item1.wav"), 1) << "heard recorded while choosing";

    // And back: the recorded voice says its own name.
    Restart();
    // Now the other way. The list opens on the current value, so one Up goes from item 1, the
    // system speech, to item 0, the recordings.
    SystemVoiceOn();
    Script({Up, Up, Enter, Up, Up, Enter, Up, Enter, Escape, Escape});
    menu::MainMenu();
    EXPECT_FALSE(common::SystemVoice);
    EXPECT_NE(Store().find("PVOICE=0"), std::string::npos) << Store();
    // Moving to the item was said as text, so this one playing is the confirmation after Enter.
    EXPECT_EQ(Count(RecordedWords(), "system/menu/voice/item0.wav"), 1) << "the choice, said recorded";
    EXPECT_EQ(Texts().back(), "Recorded voice") << "offered in the system voice while it was the voice";
}

TEST_F(VoiceTest, WhereAScreenReaderCanSpeakItIsTheThirdVoiceAndTheFirstStartsChoice) {
    // What the store says, on a system that can or cannot speak through a running or absent
    // screen reader: the system voice, and whether through the screen reader.
    const struct {
        const char* name;
        // Whether this system can speak through a screen reader at all, and whether one is
        // running. A first start picks the screen reader if both hold; a stored choice of it needs
        // the first alone.
        bool offered, running;
        // The stored settings, empty for a first start. A stored choice goes before what is
        // running: PVOICE=0 stays recorded beside a running screen reader.
        const char* store;
        // What loading must give. Both true is the screen reader, the first alone is the speech
        // service, both false are the recordings.
        bool system, reader;
    } cases[] = {
        {"first start, a screen reader runs", true, true, "", true, true},
        {"first start, none runs", true, false, "", false, false},
        {"first start where none can be spoken to", false, true, "", false, false},
        {"chosen, though none runs now", true, false, "PVOICE=2\n", true, true},
        {"chosen elsewhere: the speech service", false, false, "PVOICE=2\n", true, false},
        {"the recordings chosen, a screen reader runs", true, true, "PVOICE=0\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the settings are loaded, because with an empty store the choice depends on
        // it.
        vplat::SetScreenReader(c.offered, c.running);
        WriteStore(c.store);
        common::LoadSettings();
        EXPECT_EQ(common::SystemVoice, c.system);
        EXPECT_EQ(common::ScreenReaderVoice, c.reader);
        common::StartSystemVoice();
        // With the recordings chosen there is no route to compare.
        if (c.system) {
            EXPECT_EQ(vplat::ScreenReaderInUse(), c.reader) << "the route the system voice takes";
        }
    }

    // Options, Voice, its third value: kept as 2 and said by the screen reader.
    Restart();
    // Offered but not running, so loading starts from the recordings and two Downs reach the third
    // value. It can be chosen although no screen reader runs.
    vplat::SetScreenReader(true, false);
    WriteFile("system/menu/voice/item2.wav", menutest::Mono(menutest::kItemMs));
    common::LoadSettings();
    Script({Up, Up, Enter, Up, Up, Enter, Down, Down, Enter, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_TRUE(common::SystemVoice && common::ScreenReaderVoice);
    EXPECT_TRUE(vplat::ScreenReaderInUse());
    EXPECT_NE(Store().find("PVOICE=2"), std::string::npos) << Store();
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts()[0], "Screen reader");
}

TEST_F(VoiceTest, WithoutAServiceTheRecordingsSpeakThePlayerIsToldOnceAndTheMenuTriesAgain) {
    // Taken away before the voice is switched on, so the very first connection fails.
    vplat::SetSystemSpeechThere(false);
    SystemVoiceOn();
    Script({Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const Names first = RecordedWords();
    // The alert comes before the game's name: the player hears why the voice is different, then
    // the whole opening in recordings.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "system/alerts/nospeech.wav");
    EXPECT_EQ(first[1], "system/menu/tavimo.wav");
    EXPECT_EQ(first[2], "system/menu/main/title.wav");
    EXPECT_TRUE(Texts().empty());
    ASSERT_FALSE(vplat::Messages().empty());
    // The same news is also given as a written message.
    EXPECT_NE(vplat::Messages()[0].text.find("system speech is not available"), std::string::npos);

    // The next main menu tries again, quietly while there is still none...
    vplat::ClearSoundTrace();
    // The script's start is a time on the virtual clock, so the second menu counts from now; a
    // bare kFirstKey would already be past.
    Script({Escape}, vplat::Clock() + kFirstKey);
    menu::MainMenu();
    EXPECT_EQ(Count(RecordedWords(), "system/alerts/nospeech.wav"), 0) << "told once";
    EXPECT_EQ(Count(RecordedWords(), "system/menu/main/title.wav"), 1);
    // ...and speaks through the service once it is there.
    vplat::SetSystemSpeechThere(true);
    vplat::ClearSoundTrace();
    Script({Escape}, vplat::Clock() + kFirstKey);
    menu::MainMenu();
    // The game is named here because the system voice has not said its name yet; it was the
    // recording that did so in the first menu.
    EXPECT_EQ(Texts(), (Names{"Tavimo", "Main menu", "Start a game"}));
    EXPECT_EQ(RecordedWords(), Names{});
}

TEST_F(VoiceTest, AConnectionLostInPlayHandsTheNextWordToTheRecordingsAndNothingHangs) {
    SystemVoiceOn();
    // After the opening has been handed over and 200 ms before the first key, so the loss is met
    // by the word for Down.
    vplat::LoseSystemSpeechAt(kFirstKey - 200);
    Script({Down, Down, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(Texts(), (Names{"Tavimo", "Main menu", "Start a game"}));
    const Names recorded = RecordedWords();
    ASSERT_GE(recorded.size(), 3u);
    // The first word after the loss is the one told in the recorded voice, then the item.
    EXPECT_EQ(recorded[0], "system/alerts/nospeech.wav");
    // The word that met the loss is not dropped: after the alert it is said again, as a recording.
    EXPECT_EQ(recorded[1], "system/menu/main/item1.wav");
    EXPECT_EQ(recorded[2], "system/menu/main/item2.wav");
}

TEST_F(VoiceTest, EveryLossIsToldNotOnlyTheFirst) {
    SystemVoiceOn();
    vplat::LoseSystemSpeechAt(kFirstKey - 200);
    Script({Down, Escape});
    menu::MainMenu();
    EXPECT_EQ(Count(RecordedWords(), "system/alerts/nospeech.wav"), 1);
    // The service is back at the next main menu, then lost again.
    vplat::SetSystemSpeechThere(true);
    vplat::ClearSoundTrace();
    // Taken once, so that the loss and the keys of the second menu are placed from the same moment
    // and the loss stays 200 ms ahead of the first key.
    const uint32_t next = vplat::Clock();
    vplat::LoseSystemSpeechAt(next + kFirstKey - 200);
    Script({Down, Escape}, next + kFirstKey);
    menu::MainMenu();
    // One connection for the first menu and one for the menu after the service came back.
    EXPECT_EQ(vplat::SystemSpeechOpens(), 2);
    // The trace was cleared between the menus, so this one belongs to the second loss.
    EXPECT_EQ(Count(RecordedWords(), "system/alerts/nospeech.wav"), 1) << "the second loss is told too";
}

TEST_F(VoiceTest, BackFromASubmenuTheMainMenuSpeaksThroughARestartedService) {
    SystemVoiceOn();
    // Lost before the first key and back during the options menu.
    vplat::LoseSystemSpeechAt(kFirstKey - 200);
    // This is the time of the second key, Up, before Enter opens the options. They are still
    // recorded, as the new connection waits for the main menu.
    vplat::ReturnSystemSpeechAt(kFirstKey + kStep);
    Script({Up, Up, Enter, Escape, Escape});  // Options, and back
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(Count(RecordedWords(), "system/menu/options/title.wav"), 1) << "the options, recorded";
    EXPECT_EQ(vplat::SystemSpeechOpens(), 2);
    const Names texts = Texts();
    // Three texts from the opening before the loss and two from the return.
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(Names(texts.end() - 2, texts.end()), (Names{"Main menu", "Start a game"}))
        << "the main menu again, in the system voice";
}

TEST_F(VoiceTest, ASlowServiceHoldsTheOpeningBrieflyThenSpeaksOnceConnected) {
    // Far longer than the opening will wait for a connection, so the recordings have to begin
    // without it.
    vplat::SetSystemSpeechOpenDelay(3000);
    ChooseSystemVoice();
    Script({Down, Escape});
    const uint32_t start = vplat::Clock();
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const Names recorded = RecordedWords();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded[0], "system/menu/tavimo.wav") << "the recordings speak while it connects";
    const auto& trace = vplat::SoundTrace();
    const auto tavimo = std::find_if(trace.begin(), trace.end(),
                                     [](const vplat::SoundEvent& e) { return e.name.find("tavimo.wav") != std::string::npos; });
    ASSERT_NE(tavimo, trace.end());
    // Measured from the start of the menu to the first recorded word. Holding for the full
    // connection would give 3000 ms.
    EXPECT_LT(tavimo->time - start, 700u) << "the opening is held at most a moment by the connection";
    EXPECT_EQ(Count(Texts(), "Game mode"), 1) << "the system voice, once connected";
    // Slow is not lost: the player is told nothing while the connection is still being made.
    EXPECT_EQ(Count(RecordedWords(), "system/alerts/nospeech.wav"), 0);
    EXPECT_EQ(vplat::SystemSpeechAttempts(), 1) << "one connection for the opening, not one a word";
}

TEST_F(VoiceTest, AServiceSlowedByABusyMachineStillSaysTheWholeOpening) {
    // Short enough to fit in the opening's hold, so the menu waits it out and the system voice has
    // the first word too.
    vplat::SetSystemSpeechOpenDelay(300);
    ChooseSystemVoice();
    Script({Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(Count(RecordedWords(), "system/menu/tavimo.wav"), 0) << "no word recorded";
    const Names texts = Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(Names(texts.begin(), texts.begin() + 3), (Names{"Tavimo", "Main menu", "Start a game"}));
}

TEST_F(VoiceTest, AKeyDuringTheConnectionEndsTheWaitAndIsActedOn) {
    vplat::SetSystemSpeechOpenDelay(3000);
    ChooseSystemVoice();
    const uint32_t start = vplat::Clock();
    // Pressed 100 ms into a connection that takes 3000 ms. The same Escape must then leave the
    // menu, or MainMenu() would not return Quit.
    vplat::Tap(Escape, start + 100);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const auto& trace = vplat::SoundTrace();
    ASSERT_FALSE(trace.empty());
    EXPECT_LT(trace.front().time - start, 200u) << "the key, not the wait, ends the opening's hold";
}

TEST_F(VoiceTest, AFailureIsToldWithTheRecordedAlertThenItsSentenceAsTextAndAKeyEndsIt) {
    SystemVoiceOn();
    // The recording exists, so its absence from the trace below shows that the text took its place
    // and not that the file was missing.
    WriteFile("system/alerts/book.wav", menutest::Mono(200));
    vplat::SetSystemSpeechPace(100);
    // The alert lasts 200 ms and the 27 characters of the sentence 2.7 s at this pace, so 600 ms
    // is well inside it.
    vplat::Tap(Enter, 600);  // while the sentence is spoken: it ends there, and goes nowhere
    common::ReportFailure(common::Failure::BookDamaged, "details");
    const Names texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "The puzzle book is damaged.");
    EXPECT_TRUE(vplat::SystemSpeechLog()[0].cut);
    EXPECT_EQ(Count(Spoken(), "system/alerts/alert.wav"), 1) << "the alert stays a recorded sound";
    EXPECT_EQ(Count(Spoken(), "system/alerts/book.wav"), 0);
    EXPECT_FALSE(common::KeysWaiting() && common::PendingPress() == Enter) << "the key was meant for the message";
}

TEST_F(VoiceTest, KeysTypedAheadIntoAFailureMessageCutItAndAllGoOn) {
    WriteFile("system/alerts/book.wav", menutest::Mono(2000));
    // One press already waiting when the message begins, the next during its alert.
    vplat::SetKey(Down, true);
    vplat::SetKey(Down, false);
    const uint32_t start = vplat::Clock();
    vplat::Tap(Up, start + 300);
    common::ReportFailure(common::Failure::BookDamaged, "details");
    // The sentence's recording alone lasts 2000 ms, so a return within 1000 ms proves the cut.
    EXPECT_LT(vplat::Clock() - start, 1000u) << "cut by the key, not heard to its end";
    // Neither key is used up by the message, unlike the Enter in the test above.
    EXPECT_TRUE(common::TakePress(Down)) << "the key typed before the message";
    EXPECT_TRUE(common::TakePress(Up)) << "the key typed during it, still the player's";
}

// The key describer: Keys is the item just before Options.
class KeyDescriberTest : public VoiceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyDescriberTest, EachKeySaysWhatItDoesAnUnknownKeySaysSoAndEscapeLeaves) {
    // The parameter picks the voice: true for the system speech, false for the recordings. The
    // keys pressed are the same for both.
    if (GetParam()) SystemVoiceOn();
    constexpr uint8_t kX = 45;  // no key of the game
    // Three Ups reach Keys from the first item. Down to F11 are then described instead of acted
    // on. The first Escape is described and leaves the describer, the second quits the main menu.
    Script({Up, Up, Up, Enter, Down, F5, kX, LeftAlt, F11, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    if (GetParam()) {
        const Names texts = Texts();
        const Names want = {"Keys. Press a key to hear what it does. Escape leaves.",
                            "Down arrow, or K: next item; in play, one cell down", "F5: in play, the time left",
                            "That key does nothing in the game",
                            "Alt: in play, with an arrow, jump to the edge of the grid",
                            "F11: full screen or a window", "Escape: leave the menu; in play, end the game",
                            "Main menu"};
        ASSERT_GE(texts.size(), want.size());
        // If the title was never said, this is texts.size(), and the next check then fails instead
        // of reading past the end.
        const size_t at = static_cast<size_t>(std::find(texts.begin(), texts.end(), want[0]) - texts.begin());
        // The same as at + want.size() <= texts.size(): the run of eight texts has to fit in what
        // is left.
        ASSERT_LT(at + want.size(), texts.size() + 1);
        EXPECT_EQ(Names(texts.begin() + static_cast<long>(at), texts.begin() + static_cast<long>(at + want.size())), want);
    } else {
        const Names spoken = RecordedWords();
        const Names want = {"system/keys/title.wav", "system/keys/down.wav", "system/keys/f5.wav",
                            "system/keys/none.wav", "system/keys/alt.wav", "system/keys/f11.wav",
                            "system/keys/escape.wav", "system/menu/main/title.wav"};
        // Looks for the eight names as one unbroken run, so a word repeated or put between them
        // fails as well as a missing one.
        const auto at = std::search(spoken.begin(), spoken.end(), want.begin(), want.end());
        EXPECT_NE(at, spoken.end()) << "the describer's words in order, then the main menu again";
    }
}

// Bool() gives false and true; the function turns them into readable endings for the test names.
INSTANTIATE_TEST_SUITE_P(BothVoices, KeyDescriberTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SystemSpeech" : "Recorded"; });

}  // namespace
