/*
 * Turns one poll of the keyboard into a flag for each play action and at most one typed symbol.
 * PollActions clears the last results, takes fresh key state from the keyboard module, then walks
 * a table that ties keys and a modifier to a flag. The symbol keys are tried last. The results
 * live in two globals that hold until the next poll or clear, so a caller reads them after
 * polling.
 */
#include "input/actions.h"

#include "input/keyboard.h"

namespace actions {

GameActionsRecord GameActions;
std::string SymbolKey;

namespace {

namespace k = common::keys;
using common::KeyPressed;

bool CtrlHeld() {
    return common::KeyState.KeysDown[k::LeftCtrl] || common::KeyState.KeysDown[k::RightCtrl];
}

bool AltHeld() {
    return common::KeyState.KeysDown[k::LeftAlt] || common::KeyState.KeysDown[k::RightAlt];
}

// Tested in this order; a later one reported in the same poll wins.
const std::vector<SymbolKeyEntry> kSymbolKeys = {
    {k::D1, "1"}, {k::D2, "2"}, {k::D3, "3"}, {k::D4, "4"}, {k::D5, "5"}, {k::D6, "6"},
    {k::D7, "7"}, {k::D8, "8"}, {k::D9, "9"}, {k::A, "A"},  {k::B, "B"},  {k::C, "C"},
    {k::D, "D"},  {k::E, "E"},  {k::F, "F"},  {k::G, "G"},  {k::D0, "0"},
};

using R = GameActionsRecord;
// Each flag has just one row: PollActions assigns true or false for every row it tests, so a
// second row for the same flag could wipe out the first.
const std::vector<PlayKey> kPlayKeys = {
    {k::PageUp, k::P, With::Nothing, &R::ToggleAdvanced, false},
    {k::F2, k::None, With::Nothing, &R::LoopQuieter, true},
    {k::F4, k::None, With::Nothing, &R::LoopFull, false},
    {k::F1, k::None, With::Nothing, &R::LoopMute, false},
    {k::F3, k::None, With::Nothing, &R::LoopLouder, true},
    {k::Down, k::K, With::Nothing, &R::MoveDown, false},
    {k::Left, k::J, With::Nothing, &R::MoveLeft, false},
    {k::Right, k::L, With::Nothing, &R::MoveRight, false},
    {k::Up, k::I, With::Nothing, &R::MoveUp, false},
    {k::Escape, k::None, With::Nothing, &R::EndGame, false},
    {k::F7, k::None, With::Nothing, &R::Save, false},
    {k::End, k::Comma, With::Nothing, &R::ScanColumn, false},
    {k::PageDown, k::Period, With::Nothing, &R::ScanRegion, false},
    {k::Delete, k::M, With::Nothing, &R::ScanRow, false},
    {k::Home, k::O, With::Nothing, &R::SayCoordinates, false},
    {k::Insert, k::U, With::Nothing, &R::SayRegion, false},
    {k::F6, k::None, With::Nothing, &R::SayScore, false},
    {k::F5, k::None, With::Nothing, &R::SayTimeLeft, false},
    {k::N, k::None, With::Nothing, &R::ToggleNoteMode, false},
    {k::S, k::None, With::Nothing, &R::SayNotes, false},
    {k::T, k::None, With::Nothing, &R::CountSymbols, false},
    {k::R, k::None, With::Nothing, &R::CountEmpty, false},
    {k::H, k::None, With::Nothing, &R::Hint, false},
    {kSayAgainKey, k::None, With::Nothing, &R::SayAgain, false},
    {k::Down, k::K, With::Ctrl, &R::NextSymbol, false},
    {k::Up, k::I, With::Ctrl, &R::PreviousSymbol, false},
    {k::Z, k::None, With::Ctrl, &R::Undo, false},
    {k::Y, k::None, With::Ctrl, &R::Redo, false},
    {k::Down, k::K, With::Alt, &R::JumpBottom, false},
    {k::Left, k::J, With::Alt, &R::JumpLeft, false},
    {k::Right, k::L, With::Alt, &R::JumpRight, false},
    {k::Up, k::I, With::Alt, &R::JumpTop, false},
};

const std::vector<uint8_t> kOtherKeys = {
    k::Up, k::I, k::Down, k::K, k::Enter, k::Escape, k::H, k::V, kSayAgainKey, k::F11, k::F12,
    k::LeftCtrl, k::RightCtrl, k::LeftShift, k::RightShift, k::LeftAlt, k::RightAlt,
};

}  // namespace

const std::vector<PlayKey>& PlayKeys() { return kPlayKeys; }
const std::vector<SymbolKeyEntry>& SymbolKeys() { return kSymbolKeys; }
const std::vector<uint8_t>& OtherKeys() { return kOtherKeys; }

void ClearActions() {
    GameActions = GameActionsRecord{};
    SymbolKey.clear();
}

// Leaves SymbolKey as it was when no symbol key fires, so it counts on ClearActions having run.
// KeyPressed latches the key, so holding 5 down writes "5" once.
void PollSymbolKeys() {
    for (const SymbolKeyEntry& entry : kSymbolKeys)
        if (KeyPressed(entry.code, k::None)) SymbolKey = entry.symbol;
}

void PollActions() {
    ClearActions();
    common::PollKeyboard();
    common::CopyKeysDown();

    // Read after CopyKeysDown, because both helpers look at the KeysDown copy and would otherwise
    // see the modifiers of the previous poll.
    const bool ctrl = CtrlHeld();
    const bool alt = AltHeld();
    GameActionsRecord& a = GameActions;
    const bool* held = common::KeyState.KeysDown;

    for (const PlayKey& p : kPlayKeys) {
        // Plain rows need both modifiers up, but a Ctrl row ignores Alt and the reverse. With
        // Ctrl, Alt and Down together, the Ctrl row comes first and latches the key, so NextSymbol
        // is set and JumpBottom is not.
        const bool wanted = p.with == With::Nothing ? !ctrl && !alt : p.with == With::Ctrl ? ctrl : alt;
        // A held row reads only its main key and leaves the latch alone, so its flag is set again
        // on each poll while the key is down.
        if (wanted) a.*p.action = p.held ? held[p.key] : KeyPressed(p.key, p.alternative);
    }
    if (!ctrl && !alt) PollSymbolKeys();
}

}  // namespace actions
