// Start-up, the main loop and the main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 3;
constexpr const char* kDesignedCaption = "The Ultimate Tavimo";
constexpr int kWindowWidth = 525;   // 7875 x 3600 twips at 15 twips a pixel
constexpr int kWindowHeight = 240;

// Set by the main menu when the player quits; read by the main loop.
extern bool QuitRequested;

// The program: start-up, main loop, end. Returns the process's exit code.
int Main();

// The hidden directory lister of the main window: ordinary files of one folder that match
// a wildcard pattern ("*" and "?", letter case ignored), in alphabetical order.
struct FileList {
    std::string Path;
    std::string Pattern = "*.*";
    std::vector<std::string> Entries;
    void Refresh();
    int ListCount() const { return static_cast<int>(Entries.size()); }
    std::string List(int index) const;  // "" outside 0..ListCount()-1
};
extern FileList flbMain;

// Case-blind wildcard match of one file name ("*" any run, "?" one character).
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace app

namespace common {
// Waits until ms milliseconds have passed on the tick counter, serving the window's queue
// all the while; returns at once for ms <= 0. Wrap-around safe.
void Pause(int32_t ms);
}  // namespace common
