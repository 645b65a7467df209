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

struct SymbolKeyEntry {
    uint8_t code;
    const char* symbol;
};

// Tested in this order; a later one reported in the same poll wins.
constexpr SymbolKeyEntry kSymbolKeys[] = {
    {k::D1, "1"}, {k::D2, "2"}, {k::D3, "3"}, {k::D4, "4"}, {k::D5, "5"}, {k::D6, "6"},
    {k::D7, "7"}, {k::D8, "8"}, {k::D9, "9"}, {k::A, "A"},  {k::B, "B"},  {k::C, "C"},
    {k::D, "D"},  {k::E, "E"},  {k::F, "F"},  {k::G, "G"},  {k::D0, "0"},
};

}  // namespace

void ClearActions() {
    GameActions = GameActionsRecord{};
    SymbolKey.clear();
}

void PollSymbolKeys() {
    for (const SymbolKeyEntry& entry : kSymbolKeys)
        if (KeyPressed(entry.code, k::None)) SymbolKey = entry.symbol;
}

void PollActions() {
    ClearActions();
    common::PollKeyboard();
    common::CopyKeysDown();

    const bool ctrl = CtrlHeld();
    const bool alt = AltHeld();
    GameActionsRecord& a = GameActions;
    const bool* held = common::KeyState.KeysDown;

    if (!ctrl && !alt) {
        a.ToggleAdvanced = KeyPressed(k::PageUp, k::P);
        a.LoopQuieter = held[k::F2];
        a.LoopFull = KeyPressed(k::F4, k::None);
        a.LoopMute = KeyPressed(k::F1, k::None);
        a.LoopLouder = held[k::F3];
        a.MoveDown = KeyPressed(k::Down, k::K);
        a.MoveLeft = KeyPressed(k::Left, k::J);
        a.MoveRight = KeyPressed(k::Right, k::L);
        a.MoveUp = KeyPressed(k::Up, k::I);
        a.EndGame = KeyPressed(k::Escape, k::None);
        a.Save = KeyPressed(k::F7, k::None);
        a.ScanColumn = KeyPressed(k::End, k::Comma);
        a.ScanRegion = KeyPressed(k::PageDown, k::Period);
        a.ScanRow = KeyPressed(k::Delete, k::M);
        a.SayCoordinates = KeyPressed(k::Home, k::O);
        a.SayRegion = KeyPressed(k::Insert, k::U);
        a.SayScore = KeyPressed(k::F6, k::None);
        a.SayTimeLeft = KeyPressed(k::F5, k::None);
        a.ToggleNoteMode = KeyPressed(k::N, k::None);
        a.SayNotes = KeyPressed(k::S, k::None);
        a.CountSymbols = KeyPressed(k::T, k::None);
        a.CountEmpty = KeyPressed(k::R, k::None);
        a.Hint = KeyPressed(k::H, k::None);
        a.SayAgain = KeyPressed(kSayAgainKey, k::None);
        PollSymbolKeys();
    }
    if (ctrl) {
        a.NextSymbol = KeyPressed(k::Down, k::K);
        a.PreviousSymbol = KeyPressed(k::Up, k::I);
        a.Undo = KeyPressed(k::Z, k::None);
        a.Redo = KeyPressed(k::Y, k::None);
    }
    if (alt) {
        a.JumpBottom = KeyPressed(k::Down, k::K);
        a.JumpLeft = KeyPressed(k::Left, k::J);
        a.JumpRight = KeyPressed(k::Right, k::L);
        a.JumpTop = KeyPressed(k::Up, k::I);
    }
}

}  // namespace actions
