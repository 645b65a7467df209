/*
 * Checks the virtual platform by setting up its state through vplat and observing the result
 * through the platform and sound_device calls a program would make. Time stands still between
 * pumps: Pump runs the message pump once per millisecond, and each pass moves the clock, the due
 * keys, the audio and the date together. The fixture resets that state before each test, so the
 * ticks in a test count from zero unless it sets the clock itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_fixture.h"

namespace {

class VirtualPlatformTest : public VirtualTest {
protected:
    // The transitions of one read, as "+code" (down) and "-code" (up).
    static std::vector<std::string> Read() {
        platform::KeyEvent events[64];
        // A failed read returns -1, which fails the expectation below and gives the loop no pass,
        // so the result is empty. One call takes at most 64 transitions, far more than a test here
        // queues.
        const int n = platform::ReadKeyEvents(events, 64);
        EXPECT_GE(n, 0);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back((events[i].down ? "+" : "-") + std::to_string(events[i].code));
        return out;
    }
    using Events = std::vector<std::string>;
};

TEST_F(VirtualPlatformTest, ScheduledKeysApplyAtTheFirstPumpAtOrAfterTheirTimeInOrder) {
    vplat::KeyUp(30, 12);  // scheduled out of order: events still apply by time
    vplat::KeyDown(30, 10);
    vplat::Tap(31, 11, 0);
    // The two single transitions count one each and the tap counts two.
    EXPECT_EQ(vplat::PendingKeyEvents(), 4u);
    Pump(9);
    EXPECT_EQ(Read(), Events{});
    Pump(1);
    EXPECT_EQ(platform::TickCount(), 10u);
    EXPECT_EQ(Read(), Events{"+30"});
    Pump(1);
    EXPECT_EQ(Read(), Events({"+31", "-31"})) << "a zero-length tap is a press and a release";
    EXPECT_EQ(Read(), Events{}) << "each transition is read once";
    Pump(1);
    EXPECT_EQ(Read(), Events{"-30"});
    EXPECT_EQ(vplat::PendingKeyEvents(), 0u);

    // Taps wholly between two reads are all there, in the order made.
    vplat::Tap(57, 20, 5);
    // Times are absolute ticks, not delays: the clock stands at 12 here, the taps cover 20-25,
    // 27-29 and 30-31, and the pumps end at 42.
    vplat::Tap(57, 27, 2);
    vplat::Tap(28, 30, 1);
    Pump(30);
    EXPECT_EQ(Read(), Events({"+57", "-57", "+57", "-57", "+28", "-28"}));

    // SetKey takes effect at once, with no pump between it and the read.
    vplat::SetKey(1, true);
    EXPECT_EQ(Read(), Events{"+1"});
    EXPECT_EQ(Read(), Events{}) << "a held key makes no further events";
    vplat::KeyDown(2, 100);
    // The clock is at 42, so the pumps below pass tick 100; an empty read then proves the press
    // was dropped rather than still waiting.
    vplat::ClearScheduledKeys();
    Pump(100);
    EXPECT_EQ(Read(), Events{});
}

TEST_F(VirtualPlatformTest, ScheduledKeysSurviveTheClockWrapping) {
    vplat::SetClock(0xFFFFFFF0u);
    vplat::KeyDown(28, 0xFFFFFFF0u + 20);  // due at 4 after the wrap
    // The clock reads 3 after these pumps. A plain now >= due comparison would have fired at the
    // start, since 0xFFFFFFF0 is greater than 4.
    Pump(19);
    EXPECT_EQ(Read(), Events{});
    Pump(1);
    EXPECT_EQ(platform::TickCount(), 4u);
    EXPECT_EQ(Read(), Events{"+28"});
}

TEST_F(VirtualPlatformTest, FailingDevicesReportFailure) {
    vplat::SetKeyboardFails(true);
    platform::KeyEvent events[4];
    EXPECT_EQ(platform::ReadKeyEvents(events, 4), -1);
    EXPECT_FALSE(platform::InitKeyboard());
    vplat::SetKeyboardFails(false);
    EXPECT_EQ(platform::ReadKeyEvents(events, 4), 0);

    std::string why;
    vplat::SetAudioFails(true);
    EXPECT_FALSE(platform::OpenAudio(sound_device::Mix, why));
    EXPECT_FALSE(why.empty());
    sound_device::Error err;
    // The same failure must travel up through sound_device, arriving as a nonzero number and a
    // description.
    EXPECT_FALSE(sound_device::Open(err));
    EXPECT_NE(err.number, 0);
    EXPECT_FALSE(err.description.empty());
    EXPECT_FALSE(vplat::AudioOpened());
    vplat::SetAudioFails(false);
    EXPECT_TRUE(sound_device::Open(err));
    EXPECT_TRUE(vplat::AudioOpened());
}

TEST_F(VirtualPlatformTest, EachPumpPlaysOneMillisecondOfAudio) {
    sound_device::SoundBuffer b = 0;
    sound_device::Error err;
    // At 22050 frames a second, 2205 frames last 100 ms; at two bytes a sample the buffer takes
    // 4410 bytes.
    ASSERT_TRUE(sound_device::CreateEmpty(b, 2 * 2205, {1, 22050}, "tone", err));
    std::vector<int16_t> tone(2205, 1000);
    sound_device::Write(b, reinterpret_cast<const uint8_t*>(tone.data()), tone.size() * 2);
    vplat::CaptureAudio(true);
    sound_device::Play(b, false);
    Pump(99);
    // 99 ms covers 2182.95 of the 2205 frames, so the sound is still playing.
    EXPECT_EQ(sound_device::GetStatus(b), 1);
    Pump(1);  // 100 ms = exactly 2205 frames
    EXPECT_EQ(sound_device::GetStatus(b), 0);
    EXPECT_EQ(vplat::CapturedAudio().size(), 2u * 2205);
    // Capture goes on after the sound has ended, so the total reaches 1000 ms, with two elements
    // for each of 22050 frames.
    Pump(900);
    EXPECT_EQ(vplat::CapturedAudio().size(), 2u * 22050) << "a virtual second is a second of audio";
    vplat::CaptureAudio(false);
    Pump(10);
    EXPECT_EQ(vplat::CapturedAudio().size(), 2u * 22050);
    vplat::ClearCapturedAudio();
    EXPECT_TRUE(vplat::CapturedAudio().empty());
}

TEST_F(VirtualPlatformTest, EndsAndClosesThrowProgramEnded) {
    try {
        platform::EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const vplat::ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    vplat::CloseWindowAt(50);
    Pump(49);
    try {
        // The 50th pump throws, and the clock has already advanced to 50 by then.
        platform::PumpMessages();
        FAIL() << "the close was not noticed";
    } catch (const vplat::ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(platform::TickCount(), 50u);
    }
    EXPECT_NO_THROW(Pump(10)) << "a close ends the program once";
}

TEST_F(VirtualPlatformTest, RecordsMessagesClipboardWindowAndInstances) {
    Pump(7);
    platform::ShowMessage("Could not open sound.", "Tavimo");
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].time, 7u);
    EXPECT_EQ(vplat::Messages()[0].text, "Could not open sound.");
    EXPECT_EQ(vplat::Messages()[0].title, "Tavimo");
    platform::SetClipboardText("123");
    EXPECT_EQ(platform::ClipboardText(), "123");

    EXPECT_FALSE(vplat::WindowCreated());
    EXPECT_TRUE(platform::CreateMainWindow(525, 240));
    platform::SetCaption(TAVIMO_CAPTION);
    EXPECT_EQ(platform::Caption(), TAVIMO_CAPTION);
    EXPECT_FALSE(vplat::WindowShown());
    platform::ShowMainWindow();
    EXPECT_TRUE(vplat::WindowShown());

    EXPECT_TRUE(platform::ClaimSingleInstance("tavimo"));
    // A name already claimed is refused even to the same process until it is released.
    EXPECT_FALSE(platform::ClaimSingleInstance("tavimo"));
    EXPECT_TRUE(vplat::InstanceClaimed("tavimo"));
    platform::RaiseRunningInstance("tavimo");
    EXPECT_EQ(vplat::RaiseRequests(), 1);
    vplat::ReleaseInstance("tavimo");
    EXPECT_TRUE(platform::ClaimSingleInstance("tavimo"));

    vplat::Reset();
    EXPECT_TRUE(vplat::Messages().empty());
    EXPECT_EQ(platform::ClipboardText(), "");
    EXPECT_FALSE(vplat::WindowShown());
    EXPECT_FALSE(vplat::InstanceClaimed("tavimo"));
    EXPECT_EQ(vplat::RaiseRequests(), 0);
    EXPECT_EQ(platform::TickCount(), 0u);
    EXPECT_EQ(platform::ProgramFolder(), Folder().string()) << "Reset keeps the program folder";
}

TEST_F(VirtualPlatformTest, DateMovesWithThePumpsAndSeedIsSettable) {
    const platform::LocalTime t0 = platform::Now();
    EXPECT_EQ(t0.year, 2007);
    EXPECT_EQ(t0.month, 12);
    EXPECT_EQ(t0.day, 14);
    EXPECT_EQ(t0.hour, 12);
    EXPECT_EQ(t0.minute, 7);
    EXPECT_EQ(t0.second, 0);
    EXPECT_EQ(platform::RandomSeed(), 1u);
    vplat::SetSeed(99);
    EXPECT_EQ(platform::RandomSeed(), 99u);

    vplat::SetNow({2008, 2, 28, 23, 59, 59, 500});
    // 500 ms reach midnight and 1000 ms more give 00:00:01.000; 2008 has a 29 February.
    Pump(1500);  // across midnight into a leap day
    const platform::LocalTime t = platform::Now();
    EXPECT_EQ(t.year, 2008);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.millisecond, 0);
}

TEST_F(VirtualPlatformTest, FoldersAreSettableWithoutTrailingSeparators) {
    vplat::SetProgramFolder("/some/where/");
    EXPECT_EQ(platform::ProgramFolder(), "/some/where");
    vplat::SetConfigFolder("/c");
    vplat::SetDataFolder("/d/");
    EXPECT_EQ(platform::ConfigFolder(), "/c");
    EXPECT_EQ(platform::DataFolder(), "/d");
    EXPECT_FALSE(platform::RuntimeFolder().empty());
}

}  // namespace
