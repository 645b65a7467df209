/*
 * Picks the recording for a speech speed: a loose file falls back to the normal one when no faster
 * one exists, an archive entry name is built unchecked.
 */
#include "audio/speech_speed.h"

#include "common/options.h"
#include "audio/playback.h"

namespace common {

std::string SpokenFile(const std::string& file) {
    // Speed 0 is the recorded pace and 4 or more is out of range, so both keep the path as given.
    if (SpeechSpeed == 0 || SpeechSpeed >= kSpeechSpeeds) return file;
    const std::string faster = std::string("sounds\\") + "speed" + std::to_string(SpeechSpeed) + "\\" + file;
    return ProgramFileExists(faster) ? faster : file;
}

std::string SpokenEntry(const std::string& name, uint8_t speed) {
    return "speed" + std::to_string(speed) + "/" + name;
}

}  // namespace common
