// Loose sounds: PlaySoundNP, Announcement, CreateSoundBuffer and its failures, the device
// start-up, the standard sounds, fades, RandomInt and the program-folder paths.
#include <cmath>
#include <filesystem>
#include <set>

#include "platform/pause.h"
#include "audio/speech.h"
#include "audio_fixture.h"
#include "input/keyboard.h"

using namespace common::keys;

namespace {

// Runs the sound calls against a simulated platform whose clock, keys, message boxes and sound
// trace can be read back, so results are checked to the millisecond. A test writes the recordings
// it needs with chosen lengths, makes the call, then compares the clock, the traced events and the
// messages. Key presses are scheduled on the clock before a blocking call, since the call itself
// moves time forward and returns only after they have happened. Handles such as CurrentSound are
// shared globals that later calls replace, so tests copy them first.
class PlaybackTest : public AudioTest {};

TEST_F(PlaybackTest, NonBlockingSoundIsCutOffByTheNext) {
    WriteSound("sounds/long.wav", 500);
    WriteSound("sounds/other.wav", 500);
    common::PlaySoundNP("sounds\\long.wav", -3000, false);
    // Copied because the second PlaySoundNP replaces CurrentSound; the old handle is needed to
    // look up its release.
    const common::SoundBuffer first = common::CurrentSound;
    EXPECT_EQ(vplat::Clock(), 0u);
    EXPECT_EQ(sound_device::GetStatus(first), 1);
    EXPECT_EQ(sound_device::GetPan(first), -3000);
    EXPECT_EQ(sound_device::GetVolume(first), 0);
    // Moves the clock to 10, well short of the 500 ms length, so a release at 10 can only come
    // from the second call and not from the sound running out.
    Pump(10);
    common::PlaySoundNP("sounds\\other.wav", 0, false);
    ASSERT_NE(FirstEvent("release", first), nullptr);
    EXPECT_EQ(FirstEvent("release", first)->time, 10u);
    EXPECT_EQ(sound_device::GetStatus(common::CurrentSound), 1);
}

TEST_F(PlaybackTest, BlockingSoundReturnsAtItsEnd) {
    WriteSound("sounds/bell.wav", 60);
    common::PlaySoundNP("sounds\\bell.wav", 0, true);
    EXPECT_GE(vplat::Clock(), 60u);
    // The wait may notice the end of the 60 ms sound up to 2 ms late.
    EXPECT_LE(vplat::Clock(), 62u);
}

// F12 goes through KeyPressed here: held through several blocking sounds it skips only the
// first; the others play to their end.
TEST_F(PlaybackTest, HeldF12SkipsOnlyTheFirstBlockingSound) {
    WriteSound("sounds/a.wav", 100);
    // The key goes down at 20 and stays down. The first sound is cut at 20, the second then runs
    // its full 100 ms to 120 and the third to 220.
    vplat::KeyDown(F12, 20);
    common::PlaySoundNP("sounds\\a.wav", 0, true);
    EXPECT_EQ(vplat::Clock(), 20u);
    common::PlaySoundNP("sounds\\a.wav", 0, true);
    EXPECT_GE(vplat::Clock(), 120u);
    common::PlaySoundNP("sounds\\a.wav", 0, true);
    EXPECT_GE(vplat::Clock(), 220u);
    // A sound that plays out leaves no "stop" event, so the single one belongs to the skipped
    // sound.
    EXPECT_EQ(Events("stop").size(), 1u);
    // Released, then pressed again: the next sound is skipped.
    vplat::KeyUp(F12, vplat::Clock() + 5);
    // The release at +5 makes this a new press. It falls inside the 100 ms sound, so the call
    // returns at +30 instead of +100.
    vplat::KeyDown(F12, vplat::Clock() + 30);
    const uint32_t start = vplat::Clock();
    common::PlaySoundNP("sounds\\a.wav", 0, true);
    EXPECT_EQ(vplat::Clock(), start + 30);
}

TEST_F(PlaybackTest, MissingSoundPlaysTheArchiveErrorSoundReportsAndGoesOn) {
    // The error sound exists only in the archive, not as a loose file, so hearing it proves that
    // PlaySoundNP turns to the archive for it.
    ASSERT_TRUE(OpenArchive(Archive({Entry("sounds/error.wav", 40)})));
    WriteSound("sounds/playing.wav", 500);
    common::PlaySoundNP("sounds\\playing.wav", 0, false);
    common::PlaySoundNP("sounds\\gone.wav", 0, true);  // no end of the program
    const std::vector<std::string> created = Created();
    ASSERT_GE(created.size(), 2u);
    // Only the first two buffers are compared. The missing file creates none, so the error sound
    // directly follows the one that was playing.
    EXPECT_EQ(std::vector<std::string>(created.begin(), created.begin() + 2),
              (std::vector<std::string>{"sounds/playing.wav", "sounds/error.wav"}));
    ASSERT_EQ(vplat::Messages().size(), 1u);
    const vplat::Message& m = vplat::Messages()[0];
    // rfind with position 0 tests that the text starts with this prefix; the wording after the
    // number is left open.
    EXPECT_EQ(m.text.rfind("PlaySoundNP: sounds\\gone.wav  Error #53 - ", 0), 0u) << m.text;
    // The error sound was heard to its end before the message.
    EXPECT_GE(m.time, 40u);
}

TEST_F(PlaybackTest, MissingSoundWithoutAnArchiveStillReportsAndGoesOn) {
    // With no archive open there is no error sound to fall back on either, and this second failure
    // must not throw or add another message.
    EXPECT_NO_THROW(common::PlaySoundNP("sounds\\gone.wav", 0, false));
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].text.rfind("PlaySoundNP: sounds\\gone.wav  Error #", 0), 0u);
}

TEST_F(PlaybackTest, AnnouncementStartsAtOnceAndIsCutByDownWhichStaysForTheCaller) {
    WriteSound("system/menu/item.wav", 500);
    // The poll takes the press, so an Enter that is still held must not count as a new one and cut
    // the announcement at time 0.
    vplat::SetKey(Enter, true);  // the press that asked for it, taken already
    common::PollKeyboard();
    // Letting go of Enter at 40 must not cut it either; the clock check below shows that it ran on
    // to the press at 150.
    vplat::KeyUp(Enter, 40);
    vplat::Tap(Down, 150, 50);
    common::Announcement("system\\menu\\item.wav");
    const auto plays = Events("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]->time, 0u);
    EXPECT_EQ(vplat::Clock(), 150u);
    EXPECT_TRUE(common::SoundInterrupted);
    // Its own buffer, released at the end.
    EXPECT_NE(plays[0]->buffer, common::CurrentSound);
    // The announcement's handle is known only from its "play" event, as the call does not return
    // it.
    EXPECT_NE(FirstEvent("release", plays[0]->buffer), nullptr);
    // The caller still sees the press of Down.
    common::PollKeyboard();
    // The announcement notices the press without taking it, so the next poll still reports it and
    // the caller can act on the same key.
    EXPECT_TRUE(common::KeyPressed(Down, K));
}

TEST_F(PlaybackTest, AnnouncementKeys) {
    WriteSound("system/menu/item.wav", 300);
    struct Case {
        const char* what;
        uint8_t key;
        // True if the press at 100 ends the 300 ms recording; false if it plays to its end.
        bool stops;
        bool interrupted;  // cut for the caller, who then acts on the press
    };
    const Case cases[] = {
        {"up", Up, true, true},          {"down", Down, true, true},        {"left", Left, true, true},
        {"right", Right, true, true},    {"space", Space, true, true},      {"left ctrl", LeftCtrl, true, true},
        {"escape", Escape, true, true},  {"enter", Enter, true, true},      {"letter A", A, true, true},
        {"letter K", K, true, true},     {"F12 skips it", F12, true, false}, {"left shift", LeftShift, false, false},
        {"right shift", RightShift, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the clock back to zero and clears the messages and scheduled keys, while the
        // recording on disk stays. The key state is kept by the game code, so it needs its own
        // reset or the previous case's press could leak into this one.
        vplat::Reset();
        common::ResetKeyState();
        vplat::Tap(c.key, 100);
        common::Announcement("system\\menu\\item.wav");
        EXPECT_EQ(common::SoundInterrupted, c.interrupted);
        // F12 is the one case where the two flags differ: the sound ends at 100, yet
        // SoundInterrupted stays false because the caller has nothing to act on.
        if (c.stops)
            EXPECT_EQ(vplat::Clock(), 100u);
        else
            EXPECT_GE(vplat::Clock(), 300u);
    }
}

TEST_F(PlaybackTest, APressMadeBeforeSpeechBeginsSkipsItAndEveryWordAfter) {
    WriteSound("system/menu/item.wav", 300);
    WriteSound("sounds/numbers/1.wav", 300);
    WriteSound("sounds/numbers/hundred.wav", 300);
    WriteSound("sounds/numbers/2.wav", 300);
    // Unlike a press that was polled beforehand, this one is still unread when the announcement
    // begins, so it counts as an interruption at once.
    vplat::SetKey(Down, true);
    common::Announcement("system\\menu\\item.wav");
    EXPECT_TRUE(common::SoundInterrupted);
    // 102 is spoken as "1", "hundred", "2". All three recordings exist, so the silence comes from
    // the waiting press and not from missing files.
    common::SayNumber(102);
    EXPECT_TRUE(Events("play").empty()) << "nothing the player typed past is heard";
    EXPECT_LT(vplat::Clock(), 5u);
    common::PollKeyboard();
    EXPECT_TRUE(common::KeyPressed(Down, K));
}

TEST_F(PlaybackTest, FadesAndPausesEndAtAPressAndLeaveIt) {
    WriteSound("system/menu/loop.wav", 2000);
    common::SoundBuffer loop = 0;
    common::CreateSoundBuffer(loop, "system\\menu\\loop.wav");
    // An uncut fade-in takes 19 steps of 150 ms, 2850 ms in all, so a press at 400 lands in the
    // middle of it.
    vplat::Tap(Down, 400);
    common::FadeIn(loop);
    EXPECT_EQ(vplat::Clock(), 400u) << "the fade ends at the press";
    // By 400 the ramp has made three steps, at 0, 150 and 300, and stands at -4250. Ending early
    // must still jump to full volume, or the loop would stay faint.
    EXPECT_EQ(sound_device::GetVolume(loop), sound_device::kVolumeFull);
    // Returns true without waiting, as neither the fade nor this call takes the press.
    EXPECT_TRUE(common::PauseUnlessPressed(1000)) << "the press still waits";
    EXPECT_EQ(vplat::Clock(), 400u);
    common::Pause(50);
    EXPECT_EQ(vplat::Clock(), 450u) << "a plain pause reads nothing and keeps the press";
    common::PollKeyboard();
    EXPECT_TRUE(common::KeyPressed(Down, K));
    // KeyPressed has now taken the press, so the pause runs its whole 100 ms, from 450 to 550, and
    // returns false.
    EXPECT_FALSE(common::PauseUnlessPressed(100));
    EXPECT_EQ(vplat::Clock(), 550u);

    // Quick transitions: a whole fade-out in at most 300 ms.
    common::QuickTransitions = true;
    // FadeIn left the loop playing at full volume, so the normal fade-out would need 18 steps of
    // 150 ms, 2700 ms in all.
    const uint32_t start = vplat::Clock();
    common::FadeOut(loop);
    // The flag is a global that fades read, so it is switched back as soon as the measured call is
    // over.
    common::QuickTransitions = false;
    EXPECT_LE(vplat::Clock() - start, 300u);
    EXPECT_EQ(sound_device::GetStatus(loop), 0);
}

TEST_F(PlaybackTest, AnnouncementPlaysOverTheCurrentSound) {
    WriteSound("sounds/long.wav", 1000);
    WriteSound("sounds/word.wav", 100);
    common::PlaySoundNP("sounds\\long.wav", 0, false);
    // Kept to show that the announcement neither replaces nor stops the sound already playing,
    // which still has about 900 ms left when the word ends.
    const common::SoundBuffer current = common::CurrentSound;
    common::Announcement("sounds\\word.wav");
    EXPECT_GE(vplat::Clock(), 100u);
    EXPECT_EQ(common::CurrentSound, current);
    EXPECT_EQ(sound_device::GetStatus(current), 1);
    EXPECT_EQ(FirstEvent("stop", current), nullptr);
}

TEST_F(PlaybackTest, AnnouncementOfAMissingFileReportsAndGoesOn) {
    common::Announcement("system\\menu\\gone.wav");
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].text.rfind(
                  "An error has occurred in this application.  Procedure: Announcement.  Error Number: 53 - ", 0),
              0u)
        << vplat::Messages()[0].text;
    EXPECT_NE(vplat::Messages()[0].text.find("README"), std::string::npos);
    // A failed load is not an interruption; otherwise the caller would look for a key press that
    // never came.
    EXPECT_FALSE(common::SoundInterrupted);
}

TEST_F(PlaybackTest, CreateSoundBufferLoadsAndReplaces) {
    WriteSound("other/one.wav", 10);
    WriteSound("Sounds/Invalid.WAV", 10);
    common::SoundBuffer b = 0;
    common::CreateSoundBuffer(b, "other\\one.wav");
    ASSERT_NE(b, 0);
    // The buffer is passed by reference and overwritten by the next load, so the old handle is
    // saved to check that it was released.
    const common::SoundBuffer first = b;
    // A name that differs in letter case only finds the file.
    common::CreateSoundBuffer(b, "sounds\\invalid.wav");
    ASSERT_NE(b, 0);
    EXPECT_NE(FirstEvent("release", first), nullptr);
    // Where the file system ignores case, the name asked for opens directly and is kept as
    // written. Elsewhere the file is found under its spelling on disk, and that spelling is
    // reported.
    EXPECT_EQ(sound_device::Name(b), FolderName() + (CaseBlindFolder() ? "/sounds/invalid.wav" : "/Sounds/Invalid.WAV"));
    EXPECT_TRUE(vplat::Messages().empty());
    // Loading does not start the sound.
    EXPECT_EQ(sound_device::GetStatus(b), 0);
}

TEST_F(PlaybackTest, CreateSoundBufferFailureReportsCopiesThePathAndGoesOnEmpty) {
    WriteSound("sounds/beep0.wav", 10);
    // This file exists but its contents are refused, which gives error 321, where an absent file
    // gives 53.
    WriteFile("sounds/bad.wav", testwav::Riff(testwav::Chunk("fmt ", testwav::Fmt(1, 1, 22050, 8)) +
                                              testwav::Chunk("data", "abcd")));
    struct Case {
        const char* file;
        const char* relative;
        const char* number;
    };
    for (const Case c : {Case{"sounds\\nothere.wav", "sounds/nothere.wav", "53"},
                         Case{"sounds\\bad.wav", "sounds/bad.wav", "321"}}) {
        SCOPED_TRACE(c.file);
        // Clears the messages of the case before, so that exactly one is expected each time.
        vplat::Reset();
        common::SoundBuffer b = 0;
        common::CreateSoundBuffer(b, "sounds\\beep0.wav");
        const common::SoundBuffer held = b;
        common::CreateSoundBuffer(b, c.file);
        // A failed load does not keep the previous sound: the old buffer is released and the
        // variable becomes 0, the empty handle.
        EXPECT_EQ(b, 0);
        EXPECT_NE(FirstEvent("release", held), nullptr);
        ASSERT_EQ(vplat::Messages().size(), 1u);
        const std::string expected = std::string("An error has occurred in this application.  Procedure: "
                                                 "CreateSoundBuffer - ") +
                                     c.file + ".  Error Number: " + c.number + " - ";
        EXPECT_EQ(vplat::Messages()[0].text.rfind(expected, 0), 0u) << vplat::Messages()[0].text;
        EXPECT_NE(vplat::Messages()[0].text.find("README"), std::string::npos);
        // The clipboard receives the full path with forward slashes, although the file was asked
        // for with backslashes.
        EXPECT_EQ(platform::ClipboardText(), FolderName() + "/" + c.relative);
    }
}

TEST_F(PlaybackTest, StandardSoundsAndThemes) {
    // The order matters twice: it is the order in which LoadStandardSounds creates the buffers,
    // and it matches the handles in the array below index by index.
    const std::vector<std::string> files = {"sounds/beep0.wav",         "sounds/beep1.wav",
                                            "sounds/beep2.wav",         "system/menu/seagull0.wav",
                                            "system/menu/seagull1.wav", "sounds/invalid.wav",
                                            "system/menu/menuloop.wav"};
    for (const auto& f : files) WriteSound(f, 5);
    common::LoadStandardSounds();
    EXPECT_EQ(Created(), files);
    const common::SoundBuffer all[] = {common::Beeps[0],    common::Beeps[1],    common::Beeps[2],
                                       common::Seagulls[0], common::Seagulls[1], common::InvalidSound,
                                       common::MenuLoop};
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(sound_device::Name(all[i]), FolderName() + "/" + files[i]);
    EXPECT_TRUE(vplat::Messages().empty());

    common::LoadThemeList();
    // Copying the array into a vector lets one comparison check the count, the order and the
    // trailing slash that belongs to each name.
    const std::vector<std::string> themes(common::ThemeList, common::ThemeList + common::kThemeCount);
    EXPECT_EQ(themes, (std::vector<std::string>{"numbers/", "abc/", "dynaman/", "lab/", "drums/", "animals/",
                                                "saucers/", "saloon/"}));
}

TEST_F(PlaybackTest, InitDevicesWithoutSoundReportsAndEnds) {
    vplat::SetAudioFails(true);
    // The simulated platform reports the end of the program as an exception, so the test can go on
    // and read the message.
    EXPECT_THROW(common::InitDevices(), vplat::ProgramEnded);
    ASSERT_EQ(vplat::Messages().size(), 1u);
    const std::string& text = vplat::Messages()[0].text;
    EXPECT_EQ(text.rfind("Sound driver error. No sound device could be opened", 0), 0u) << text;
    // Nothing of another system's sound layer, and no misspellings, in what the player reads.
    EXPECT_EQ(text.find("DirectX"), std::string::npos) << text;
    EXPECT_NE(text.find("README"), std::string::npos);
    EXPECT_NE(text.find(Folder().string()), std::string::npos);

    // The reset also lifts the audio failure, so the same call now succeeds without a message.
    vplat::Reset();
    common::InitDevices();
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(PlaybackTest, WaitForSoundEndsWithTheSoundOrF12) {
    WriteSound("sounds/beep0.wav", 50);
    common::SoundBuffer b = 0;
    common::CreateSoundBuffer(b, "sounds\\beep0.wav");
    sound_device::Play(b, false);
    common::WaitForSound(b);
    EXPECT_GE(vplat::Clock(), 50u);
    EXPECT_LE(vplat::Clock(), 52u);

    // A looping sound ends only with F12.
    const uint32_t start = vplat::Clock();
    // Scheduled before the wait, because a looping sound would otherwise never let WaitForSound
    // return. The 50 ms sound repeats until the press at +400, which also stops the buffer.
    vplat::Tap(F12, start + 400);
    sound_device::Play(b, true);
    common::WaitForSound(b);
    EXPECT_EQ(vplat::Clock(), start + 400);
    EXPECT_EQ(sound_device::GetStatus(b), 0);
    // An empty buffer returns at once.
    common::WaitForSound(0);
    EXPECT_EQ(vplat::Clock(), start + 400);
    sound_device::Release(b);
}

// Collects the time and value of each volume change made to one buffer, in trace order, so a whole
// fade can be compared as a list.
std::vector<std::pair<uint32_t, int32_t>> Volumes(common::SoundBuffer b) {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (const auto& e : vplat::SoundTrace())
        if (e.op == "volume" && e.buffer == b) out.emplace_back(e.time, e.value);
    return out;
}

TEST_F(PlaybackTest, FadeInRisesInNineteenStepsThenJumpsToFull) {
    WriteSound("system/menu/menuloop.wav", 100);
    common::CreateSoundBuffer(common::MenuLoop, "system\\menu\\menuloop.wav");
    // Drops the events of the loading, leaving only what the fade itself does.
    vplat::ClearSoundTrace();
    common::FadeIn(common::MenuLoop);
    std::vector<std::pair<uint32_t, int32_t>> expected = {{0, -5000}};
    // The first step follows the start volume at the same moment: step 1 sets -4750 at 0, step 19
    // sets -250 at 2700. The jump to 0 comes one interval later, at 2850.
    for (int i = 1; i <= 19; ++i) expected.emplace_back((i - 1) * 150, -5000 + 250 * i);
    expected.emplace_back(19 * 150, 0);
    EXPECT_EQ(Volumes(common::MenuLoop), expected);
    ASSERT_EQ(Events("loop").size(), 1u);
    EXPECT_EQ(Events("loop")[0]->time, 0u);
    // FadeIn starts the sound itself, as a loop: status 1 means playing and the added 4 means
    // looping.
    EXPECT_EQ(sound_device::GetStatus(common::MenuLoop), 1 | 4);
}

TEST_F(PlaybackTest, FadeOutFallsInEighteenStepsStopsAndResetsTheVolume) {
    WriteSound("system/menu/menuloop.wav", 100);
    common::CreateSoundBuffer(common::MenuLoop, "system\\menu\\menuloop.wav");
    sound_device::Play(common::MenuLoop, true);
    vplat::ClearSoundTrace();
    common::FadeOut(common::MenuLoop);
    std::vector<std::pair<uint32_t, int32_t>> expected;
    // Step 1 sets -250 at 0 and step 18 sets -4500 at 2550. The stop follows at 2700, together
    // with the return to volume 0, so the next play is not left quiet.
    for (int i = 1; i <= 18; ++i) expected.emplace_back((i - 1) * 150, -250 * i);
    expected.emplace_back(18 * 150, 0);
    EXPECT_EQ(Volumes(common::MenuLoop), expected);
    ASSERT_EQ(Events("stop").size(), 1u);
    EXPECT_EQ(Events("stop")[0]->time, 18u * 150);
    EXPECT_EQ(sound_device::GetVolume(common::MenuLoop), 0);
    EXPECT_EQ(sound_device::GetStatus(common::MenuLoop), 0);

    // Already silent: stopped at once, back at full volume.
    sound_device::Play(common::MenuLoop, true);
    // Already below the last step of the ramp, so there is nothing to lower and no time may pass.
    sound_device::SetVolume(common::MenuLoop, -10000);
    const uint32_t start = vplat::Clock();
    common::FadeOut(common::MenuLoop);
    EXPECT_EQ(vplat::Clock(), start);
    EXPECT_EQ(sound_device::GetStatus(common::MenuLoop), 0);
    EXPECT_EQ(sound_device::GetVolume(common::MenuLoop), 0);
}

// A background that failed to load holds nothing; fading it must not hang the game.
TEST_F(PlaybackTest, FadesOfAnEmptyBufferReturn) {
    common::SoundBuffer stale = 0;
    WriteSound("system/menu/menuloop.wav", 100);
    common::CreateSoundBuffer(stale, "system\\menu\\menuloop.wav");
    // Copied before the release, so the old handle is at hand whatever Release does to its
    // argument.
    const common::SoundBuffer released = stale;
    sound_device::Release(stale);
    // Covers both kinds of empty: the zero handle and a nonzero one whose buffer is gone.
    for (common::SoundBuffer b : {common::SoundBuffer{0}, released}) {
        common::FadeIn(b);
        common::FadeOut(b);
    }
    // One full fade-in and fade-out would take 2850 + 2700 ms, so staying under 1000 for two pairs
    // shows that the steps are not waited out.
    EXPECT_LT(vplat::Clock(), 1000u);
}

TEST_F(PlaybackTest, RandomIntStaysWithinItsBounds) {
    struct Case {
        int16_t low, high;
    };
    // The pairs include both ends of the 16-bit range. The last spans 65536 values, more than
    // int16_t can hold, so computing the width in 16 bits would overflow.
    const Case cases[] = {{0, 1}, {5000, 15000}, {-3, 3}, {1, 6}, {16383, 16384}, {32766, 32767}, {-32768, 32767}};
    common::Randomize(12345);
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        std::set<int> seen;
        // Each starts at the opposite bound, so any draw outside the range moves one of them past
        // its limit and fails the check.
        int16_t lo = c.high, hi = c.low;
        for (int i = 0; i < 200000; ++i) {
            const int16_t v = common::RandomInt(c.low, c.high);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The cap keeps the set small for wide ranges. Ranges checked for completeness hold at
            // most 10 values, so they never reach it.
            if (seen.size() < 20) seen.insert(v);
        }
        EXPECT_GE(lo, c.low);
        EXPECT_LE(hi, c.high);
        if (c.high - c.low < 10) {
            // For -3 to 3 this expects 3 - -3 + 1 = 7 different values.
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1));  // every value comes up
        }
    }
}

TEST_F(PlaybackTest, RandomSourceIsSinglePrecisionAndSeeded) {
    common::Randomize(7);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        const float r = common::RandomSingle();
        ASSERT_GE(r, 0.0f);
        // Strictly below 1 matters to RandomInt: with r = 1 the formula for -5 to 100 would give
        // 101, one above the upper bound.
        ASSERT_LT(r, 1.0f);
        first.push_back(r);
    }
    common::Randomize(7);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(common::RandomSingle(), first[static_cast<size_t>(i)]);
    // RandomInt draws from the same source: the same seed gives the floor of the formula.
    common::Randomize(99);
    const float r = common::RandomSingle();
    // Seeding again rewinds the source, so RandomInt uses the very draw just stored in r.
    common::Randomize(99);
    // 106 is the number of values, 100 - -5 + 1. A draw of 0.5 would give 53 - 5 = 48.
    EXPECT_EQ(common::RandomInt(-5, 100), static_cast<int16_t>(std::floor(106.0f * r + -5.0f)));
}

TEST_F(PlaybackTest, ProgramPathFindsFilesWhateverTheirCase) {
    // Stored in mixed case, so the lower-case request below matches only if the folder and file
    // names are compared without regard to case.
    WriteFile("System/Initials/A.wav", "x");
    WriteFile("sounds/numbers/1.wav", "x");
    const std::string f = FolderName();
    // Where the file system ignores case it finds the file under the name asked for.
    const bool blind = CaseBlindFolder();
    struct Case {
        const char* file;
        std::string path;
    };
    const Case cases[] = {
        {"sounds\\numbers\\1.wav", f + "/sounds/numbers/1.wav"},
        {"sounds/numbers/1.wav", f + "/sounds/numbers/1.wav"},
        {"SOUNDS\\Numbers\\1.WAV", f + "/sounds/numbers/1.wav"},
        {"system\\initials\\a.wav", f + "/System/Initials/A.wav"},
        {"system\\initials\\b.wav", f + "/system/initials/b.wav"},  // not found: the plain join
        {"themes.des", f + "/themes.des"},
    };
    for (const Case& c : cases) {
        std::string asked = c.file;
        std::replace(asked.begin(), asked.end(), '\\', '/');
        // On a file system that ignores case the expected path is the name asked for with its
        // slashes turned; otherwise it is the spelling on disk. A file that does not exist still
        // gets a path, not an error.
        EXPECT_EQ(common::ProgramPath(c.file), blind ? f + "/" + asked : c.path) << c.file;
    }
}

}  // namespace

namespace {

TEST_F(PlaybackTest, ALostSoundOutputEndsWaitsOnTimeAndIsReopenedEverySecond) {
    WriteSound("sounds/long.wav", 500);
    sound_device::Error err;
    // Opened here so that the count of opens starts at a known 1 before the output is lost.
    ASSERT_TRUE(sound_device::Open(err));
    ASSERT_EQ(vplat::AudioOpens(), 1);
    vplat::RemoveAudioDeviceAt(100);
    // Set before the loss at 100, so that the retries made meanwhile cannot bring the output back.
    vplat::SetAudioFails(true);  // nothing to reopen yet
    vplat::CaptureAudio(true);
    common::PlaySoundNP("sounds\\long.wav", 0, true);
    EXPECT_GE(vplat::Clock(), 500u);
    EXPECT_LE(vplat::Clock(), 510u) << "the wait ended when the sound would have";
    EXPECT_FALSE(vplat::AudioOpened());
    const auto& heard = vplat::CapturedAudio();
    // Two values per frame at 22050 frames a second make 17640 values for 400 ms. Having more
    // shows that capture went on after the loss, so the loop below really has something to
    // examine.
    ASSERT_GT(heard.size(), 2u * 22050 * 400 / 1000);
    int16_t loudAfterLoss = 0;
    // Starts at 110 ms, value 4851, leaving 10 ms after the loss for sound already on its way.
    for (size_t i = 2 * 22050 * 110 / 1000; i < heard.size(); ++i)
        loudAfterLoss = std::max<int16_t>(loudAfterLoss, static_cast<int16_t>(std::abs(heard[i])));
    EXPECT_EQ(loudAfterLoss, 0) << "nothing reaches a missing output";

    Pump(1000);  // the retry at 1100 fails
    // A failed attempt is not counted, so the number stays at 1 until an open succeeds.
    EXPECT_EQ(vplat::AudioOpens(), 1);
    vplat::SetAudioFails(false);
    Pump(1000);  // the one at 2100 succeeds
    EXPECT_TRUE(vplat::AudioOpened());
    EXPECT_EQ(vplat::AudioOpens(), 2);
    // Drops the earlier capture, whose first 100 ms were audible and would make the check below
    // pass by themselves.
    vplat::ClearCapturedAudio();
    common::PlaySoundNP("sounds\\long.wav", 0, true);
    int16_t loud = 0;
    for (int16_t v : vplat::CapturedAudio()) loud = std::max<int16_t>(loud, static_cast<int16_t>(std::abs(v)));
    EXPECT_GT(loud, 0) << "heard again once the output is back";
}

}  // namespace
