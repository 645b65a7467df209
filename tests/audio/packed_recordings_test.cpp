// The recordings packed folder by folder (sounds.des, system.des) as the Windows folder
// carries them, the files kept in its folder "data", and the check at start that the
// recordings are all there.
#include <filesystem>
#include <functional>

#include "audio/speech_speed.h"
#include "audio_fixture.h"
#include "common/options.h"

namespace {

class PackedRecordingsTest : public AudioTest {
protected:
    // Packs the loose folder `folder` into `archive` as the release build does, and takes
    // the loose folder away.
    void PackAndRemove(const std::string& folder, const std::string& archive) {
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(pakfmt::PackFolder(FolderName() + "/" + folder, out, error, nullptr, true)) << error;
        WriteFile(archive, std::string(out.begin(), out.end()));
        std::filesystem::remove_all(Folder() / folder);
    }

    static int32_t Frames(common::SoundBuffer b) { return static_cast<int32_t>(sound_device::SizeBytes(b) / 2); }
};

TEST_F(PackedRecordingsTest, ARecordingComesFromItsFoldersArchiveWhenTheLooseFileIsAbsent) {
    WriteSound("sounds/numbers/1.wav", 100);
    WriteSound("sounds/column.wav", 200);
    PackAndRemove("sounds", "sounds.des");
    WriteSound("sounds/column.wav", 50);  // a loose file wins over the packed one

    struct Case {
        const char* file;
        int32_t ms;  // 0: found nowhere
    };
    const Case cases[] = {
        {"sounds\\numbers\\1.wav", 100},
        {"SOUNDS\\Numbers\\1.WAV", 100},  // letter case does not matter in the archive either
        {"sounds\\column.wav", 50},
        {"sounds\\numbers\\2.wav", 0},
        {"system\\menu\\logo.wav", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        common::SoundBuffer b = 0;
        sound_device::Error err;
        EXPECT_EQ(common::ProgramFileExists(c.file), c.ms != 0);
        EXPECT_EQ(common::CreateProgramSound(b, c.file, err), c.ms != 0);
        if (c.ms) {
            EXPECT_EQ(Frames(b), static_cast<int32_t>(c.ms * 2205 / 100));
        }
        sound_device::Release(b);
    }
}

TEST_F(PackedRecordingsTest, PlayedAnnouncedAndSpokenFasterFromTheArchive) {
    WriteSound("sounds/points.wav", 100);
    WriteSound("sounds/speed2/sounds/points.wav", 60);
    WriteSound("system/menu/title.wav", 80);
    PackAndRemove("sounds", "sounds.des");
    PackAndRemove("system", "system.des");

    common::PlaySoundNP("sounds\\points.wav", 0, true);
    common::Announcement("system\\menu\\title.wav");
    common::SpeechSpeed = 2;
    EXPECT_EQ(common::SpokenFile("sounds\\points.wav"), "sounds\\speed2\\sounds\\points.wav");
    common::PlaySoundNP("sounds\\points.wav", 0, true);
    common::SpeechSpeed = 0;

    const auto created = Created();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_NE(created[0].find("sounds.des:points.wav"), std::string::npos) << created[0];
    EXPECT_NE(created[1].find("system.des:menu/title.wav"), std::string::npos) << created[1];
    EXPECT_NE(created[2].find("sounds.des:speed2/sounds/points.wav"), std::string::npos) << created[2];
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(PackedRecordingsTest, FilesInTheDataFolderAreFoundAsIfBesideTheProgram) {
    WriteFile("data/tavimo.dat", "book");
    WriteFile("tavimo.dat.txt", "not it");
    EXPECT_EQ(common::ProgramPath("tavimo.dat"), FolderName() + "/data/tavimo.dat");
    WriteFile("tavimo.dat", "beside");
    EXPECT_EQ(common::ProgramPath("tavimo.dat"), FolderName() + "/tavimo.dat");
    // Absent everywhere: the name beside the program, for the message.
    EXPECT_EQ(common::ProgramPath("nothing.des"), FolderName() + "/nothing.des");
}

TEST_F(PackedRecordingsTest, MissingRecordingsNamesWhatIsMissingOrDamaged) {
    const auto Complete = [&] {
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        WriteSound("system/menu/logo.wav", 10);
        WriteSound("sounds/beep0.wav", 10);
        WriteFile("data/themes.des", "x");
    };
    Complete();
    EXPECT_EQ(common::MissingRecordings(), "");
    PackAndRemove("system", "data/system.des");
    PackAndRemove("sounds", "data/sounds.des");
    EXPECT_EQ(common::MissingRecordings(), "");

    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"no system folder nor archive", [&] { std::filesystem::remove_all(Folder() / "system"); },
         "system.des cannot be opened"},
        {"sounds archive cut short", [&] {
             std::filesystem::remove_all(Folder() / "sounds");
             WriteFile("data/sounds.des", "TPAK");
         }, "sounds.des is too short"},
        {"sounds archive's directory outside it",
         [&] {
             std::filesystem::remove_all(Folder() / "sounds");
             std::vector<uint8_t> bad(64, 0);
             pakfmt::EncodeHeader(bad.data(), pakfmt::Header{12, 6400});
             WriteFile("data/sounds.des", std::string(bad.begin(), bad.end()));
         },
         "sounds.des is damaged"},
        {"no themes", [&] { std::filesystem::remove(Folder() / "data/themes.des"); }, "themes.des is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Complete();
        c.spoil();
        EXPECT_NE(common::MissingRecordings().find(c.says), std::string::npos) << common::MissingRecordings();
    }
}

}  // namespace
