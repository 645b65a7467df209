// The running screen reader as the game's voice on Windows: NVDA through its published
// controller interface where its client library is on the machine, otherwise UI Automation
// notifications raised from the game window, which NVDA, JAWS and Narrator speak. Neither
// reports the end of what it says, so the end is estimated from the text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace platform::win32 {

// Windows' own flag, set by every screen reader while it runs (SPI_GETSCREENREADER).
bool ScreenReaderRunning();

// Finds a way to reach the screen reader; false with a reason when there is none.
bool OpenScreenReader(std::string& error);
void CloseScreenReader();
// Says text after what was queued; false when the screen reader can no longer be reached.
bool ScreenReaderSay(const std::string& text);
// Cuts the speech (NVDA's cancel; a notification cannot be called back, but every screen
// reader stops talking at a key press anyway).
void ScreenReaderSilence();
// True until the estimated end of the last text.
bool ScreenReaderSpeaking();
// Milliseconds a screen reader takes for text at its usual rate, a little generous: a wait
// that ends early talks over the words, one that ends late only lingers until a key.
uint32_t EstimatedSpeechMs(const std::string& text);

// Speaks text once, with no window (a failure at start); false when no screen reader can be
// reached that way.
bool ScreenReaderSayAlone(const std::string& text);

// The game window's UI Automation element, for the notifications.
void SetAutomationWindow(HWND window);
// Answers WM_GETOBJECT for UI Automation; true with result when it did.
bool AnswerAutomation(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace platform::win32
