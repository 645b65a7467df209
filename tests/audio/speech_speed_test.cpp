// The speech speed: spoken recordings are found at the chosen speed, loose or in the
// archive; sounds that have one recording only play as they are at every speed.
#include <string>
#include <vector>

#include "store/settings.h"
#include "audio/speech.h"
#include "audio/speech_speed.h"
#include "audio_fixture.h"

namespace {

// Plays the same names at different values of the global SpeechSpeed and compares the recordings
// for which buffers were created. A recording made for the speed is preferred, and the plain one
// is used when there is none. Loose files and archive entries are tested apart, because their
// speed folders are laid out differently.
class SpeechSpeedTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        common::SpeechSpeed = 0;
    }
    void TearDown() override {
        // The speed is a global that outlives the test, so it goes back to 0 before the base class
        // cleans up.
        common::SpeechSpeed = 0;
        AudioTest::TearDown();
    }
};

TEST_F(SpeechSpeedTest, LooseSoundsPlayAtTheChosenSpeedWhenTheyHaveThatRecording) {
    WriteSound("sounds/numbers/7.wav", 20);
    WriteSound("sounds/beep0.wav", 20);
    WriteSound("system/menu/main/item0.wav", 20);
    // Starts at 1 because speed 0 uses the plain files. The beep gets no such copies, so it must
    // fall back at every speed.
    for (int speed = 1; speed < common::kSpeechSpeeds; ++speed) {
        // The whole relative path is repeated below the speed folder, even for files under
        // system/.
        WriteSound("sounds/speed" + std::to_string(speed) + "/sounds/numbers/7.wav", 10);
        WriteSound("sounds/speed" + std::to_string(speed) + "/system/menu/main/item0.wav", 10);
    }
    struct Case {
        uint8_t speed;
        // In the order of the calls below: the number, the beep, the announcement.
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {0, {"sounds/numbers/7.wav", "sounds/beep0.wav", "system/menu/main/item0.wav"}},
        {2,
         {"sounds/speed2/sounds/numbers/7.wav", "sounds/beep0.wav", "sounds/speed2/system/menu/main/item0.wav"}},
        {3,
         {"sounds/speed3/sounds/numbers/7.wav", "sounds/beep0.wav", "sounds/speed3/system/menu/main/item0.wav"}},
        {9, {"sounds/numbers/7.wav", "sounds/beep0.wav", "system/menu/main/item0.wav"}},  // out of range
    };
    for (const Case& c : cases) {
        vplat::ClearSoundTrace();
        common::SpeechSpeed = c.speed;
        common::SayNumber(7);  // through the number words
        common::PlaySoundNP("sounds\\beep0.wav", 0, true);
        common::Announcement("system\\menu\\main\\item0.wav");
        EXPECT_EQ(Created(), c.heard) << "speed " << int{c.speed};
        // Falling back to the plain recording is not an error and shows no message.
        EXPECT_TRUE(vplat::Messages().empty());
    }
}

TEST_F(SpeechSpeedTest, ArchiveSoundsPlayAtTheChosenSpeedWhenTheArchiveHasThem) {
    // In the archive the speed folder stands directly before the entry name, without the leading
    // sounds/ of the loose files.
    ASSERT_TRUE(OpenArchive(Archive({Entry("numbers/1.wav", 30), Entry("speed1/numbers/1.wav", 20),
                                     Entry("numbers/title.wav", 30), Entry("speed1/numbers/title.wav", 20),
                                     Entry("drums/1.wav", 30)})));
    struct Case {
        uint8_t speed;
        const char* name;
        const char* heard;
    };
    const Case cases[] = {
        {0, "numbers/1.wav", "numbers/1.wav"},
        {1, "numbers/1.wav", "speed1/numbers/1.wav"},
        {1, "numbers/title.wav", "speed1/numbers/title.wav"},
        {1, "drums/1.wav", "drums/1.wav"},       // a theme without words
        {2, "numbers/1.wav", "numbers/1.wav"},   // no recording at that speed
    };
    for (const Case& c : cases) {
        vplat::ClearSoundTrace();
        common::SpeechSpeed = c.speed;
        modPAK::PlayPakSound(c.name, 0, true, 22050, 1);
        modPAK::AnnouncePakSound(c.name);
        // The name appears twice because playing and announcing must both choose the same entry.
        EXPECT_EQ(Created(), (std::vector<std::string>{c.heard, c.heard})) << c.name << " at " << int{c.speed};
    }
}

}  // namespace
