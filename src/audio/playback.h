// Playing the game's sounds: loose files, announcements, fades, the standard sounds, the
// sound themes and the program-wide random source.
#pragma once

#include <cstdint>
#include <string>

#include "audio/sound_device.h"

namespace common {

using sound_device::SoundBuffer;

// The one shared buffer of PlaySoundNP, PlayPakSound and AnnouncePakSound.
extern SoundBuffer CurrentSound;
// Set when a key stopped an announcement.
extern bool SoundInterrupted;
// Fades of at most 300 ms and no pause in the opening ("PQUICK" in the settings).
extern bool QuickTransitions;
constexpr int32_t kFadeStepMs = 150;
constexpr int32_t kQuickFadeStepMs = 15;

// The standard sounds, loaded once at start-up.
extern SoundBuffer Beeps[3];
extern SoundBuffer Seagulls[2];
extern SoundBuffer InvalidSound;
extern SoundBuffer MenuLoop;

constexpr int kThemeCount = 8;
extern std::string ThemeList[kThemeCount];

// The sound device (or the driver message and the end of the program), then the keyboard.
void InitDevices();
// The sound device alone, so that the first sound can start before the window exists.
void InitSound();
void LoadStandardSounds();
void LoadThemeList();
void CreateSoundBuffer(SoundBuffer& buffer, const std::string& file);
void PlaySoundNP(const std::string& file, int32_t pan, bool wait);
// The same, always the recording, whatever the voice: words whose place in the stereo field
// is what they tell ("Left", "Right").
void PlayRecordingNP(const std::string& file, int32_t pan, bool wait);
void Announcement(const std::string& file);
// Waits while buffer plays (played once; with loopsToo, looping too), asleep until a key or
// the sound's end. F12 skips it and is taken; any other press cuts it and stays for the
// loop that acts on it (type-ahead). True when a press other than F12 cut it.
bool WaitWhilePlaying(SoundBuffer buffer, bool loopsToo);
// Waits for the sound's end; F12 skips it, any other press cuts it and stays waiting.
void WaitForSound(SoundBuffer buffer);
// Pause that a press (other than F12) ends early, leaving the press waiting; true then.
bool PauseUnlessPressed(int32_t ms);
// The time between two steps of a fade.
int32_t FadeStepMs();
void FadeIn(SoundBuffer buffer);
void FadeOut(SoundBuffer buffer);

// The program-wide random source: seeded once, drawn by RandomInt and by the book.
void Randomize(uint32_t seed);
float RandomSingle();  // 0 <= r < 1
int16_t RandomInt(int16_t low, int16_t high);

// program folder + "\" + file, with "\" turned into the host's separator; a file not found
// under its exact name is looked up without regard to letter case. A file that is not at
// the top of the program folder is looked for in its folder "data" too (the Windows folder
// keeps only the program and its libraries at the top).
std::string ProgramPath(const std::string& file);

// The recordings may be loose files or packed, folder by folder, into an archive beside
// them: "sounds\\numbers\\1.wav" is the loose file, else the entry "numbers/1.wav" of
// sounds.des. The loose file wins, so a recording may be replaced without repacking.
bool ProgramFileExists(const std::string& file);
// A new buffer of the recording file; false with err filled when neither has it.
bool CreateProgramSound(SoundBuffer& buffer, const std::string& file, sound_device::Error& err);
// The first of the program's folders of recordings (or their archives) that is missing or
// whose archive is damaged, with the reason; empty when all are there.
std::string MissingRecordings();
// Ends the program, the reason said by the system's own voice, when MissingRecordings names
// something.
void EndUnlessRecordingsThere();

}  // namespace common
