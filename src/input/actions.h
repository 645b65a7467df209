// The play actions of one poll of the keyboard: a flag per thing the player can ask for
// during a game, and the symbol typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/keyboard.h"

namespace actions {

struct GameActionsRecord {
    bool ToggleAdvanced = false;  // Page Up or P
    bool LoopQuieter = false;     // F2, held
    bool LoopFull = false;        // F4
    bool LoopMute = false;        // F1
    bool LoopLouder = false;      // F3, held
    bool MoveDown = false;        // Down or K
    bool MoveLeft = false;        // Left or J
    bool MoveRight = false;       // Right or L
    bool MoveUp = false;          // Up or I
    bool EndGame = false;         // Escape
    bool Save = false;            // F7
    bool ScanColumn = false;      // End or comma
    bool ScanRegion = false;      // Page Down or period
    bool ScanRow = false;         // Delete or M
    bool SayCoordinates = false;  // Home or O
    bool SayRegion = false;       // Insert or U
    bool SayScore = false;        // F6
    bool SayTimeLeft = false;     // F5
    bool NextSymbol = false;      // Ctrl with Down or K
    bool PreviousSymbol = false;  // Ctrl with Up or I
    bool JumpBottom = false;      // Alt with Down or K
    bool JumpLeft = false;        // Alt with Left or J
    bool JumpRight = false;       // Alt with Right or L
    bool JumpTop = false;         // Alt with Up or I
    // The solving aids.
    bool ToggleNoteMode = false;  // N
    bool SayNotes = false;        // S
    bool CountSymbols = false;    // T
    bool CountEmpty = false;      // R
    bool Hint = false;            // H
    bool Undo = false;            // Ctrl with Z
    bool Redo = false;            // Ctrl with Y
    bool SayAgain = false;        // F9, in the menus too
};

// The key that says the last message again, in play and in every menu.
constexpr uint8_t kSayAgainKey = common::keys::F9;

extern GameActionsRecord GameActions;

// The modifier a play action's key is pressed with.
enum class With : uint8_t { Nothing, Ctrl, Alt };

// One play action: the key (and its other key, or keys::None) that asks for it, and the
// flag it sets. PollActions reads this table; the key describer checks against it.
struct PlayKey {
    uint8_t key;
    uint8_t alternative;
    With with;
    bool GameActionsRecord::*action;
    bool held;  // a level while the key is down, not a press
};
const std::vector<PlayKey>& PlayKeys();
// The symbol keys and the symbol each writes ("0" empties the cell).
struct SymbolKeyEntry {
    uint8_t code;
    const char* symbol;
};
const std::vector<SymbolKeyEntry>& SymbolKeys();
// The keys the game answers to outside the play actions: the menus' (Up, Down and their
// letters, Enter, Escape, H, V) and the program's (F11 full screen, F12 skips a sound,
// Ctrl silences the speech, Shift held speeds a scan) and Alt, which only goes with others.
const std::vector<uint8_t>& OtherKeys();
// "" when no symbol key was pressed in this poll, else "1".."9", "A".."G" or "0".
extern std::string SymbolKey;

// Polls the keyboard and fills GameActions and SymbolKey.
void PollActions();
// Every flag False, SymbolKey "".
void ClearActions();
// SymbolKey from the symbol keys of the current poll; the last reported wins.
void PollSymbolKeys();

}  // namespace actions
