/*
 * Gives each shared option its one definition and the starting value that stands until other code
 * assigns the variable.
 */
#include "common/options.h"

namespace common {

int32_t HighScore = 0;
bool AdvancedMode = false;
uint8_t DifficultyLevel = 0;
uint8_t GameMode = 0;
std::string CurrentTheme = "numbers/";
bool HighContrast = false;
uint8_t SpeechSpeed = 0;
bool RemoveNotesOnPlacing = true;
bool SystemVoice = false;
bool SystemVoiceByDefault = false;
std::string ChosenLanguage;
bool ScreenReaderVoice = false;

}  // namespace common
