// Start-up, the main loop and the main window.
#pragma once

namespace app {

constexpr const char* kDesignedCaption = "The Ultimate Tavimo";
constexpr int kWindowWidth = 525;   // 7875 x 3600 twips at 15 twips a pixel
constexpr int kWindowHeight = 240;

// The program: start-up, main loop, end. Returns the process's exit code.
int Main();

}  // namespace app
