// The spoken menus: the menu engine, the main menu and its option menus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace menu {

extern int32_t NextAmbientTick;

// How a menu opens: its title and first item, the item alone (a question was just asked),
// or silently on its item (the player already knows where they are).
enum class Opening { Spoken, ItemOnly, Silent };

// The one menu loop: items 0..lastItem, starting at startItem. Up and Down (I and K) move
// round and say the item moved to, Enter returns it, Escape returns lastItem + 1. A press
// that cuts the speech is the next one acted on.
struct ListMenu {
    uint8_t lastItem = 0;
    uint8_t startItem = 0;
    std::function<void(uint8_t first)> open;  // the title and the first item
    std::function<void(uint8_t item)> say;    // an item moved to
    // The menus of recorded items also play the seagulls and answer H (the high score)
    // and V (the version).
    bool menuKeys = false;
};
// F9 in every menu says the last message again.
uint8_t RunListMenu(const ListMenu& menu);
// A menu of recordings: folder\title.wav, then folder\itemN.wav.
uint8_t RunMenu(const std::string& folder, uint8_t lastItem, uint8_t startItem,
                Opening opening = Opening::Spoken);
void DuckMenuLoop();
void RestoreMenuLoop();
void PlayAmbientSounds();

// What the main menu asks of the caller: a game (set up by the choices made), or the end.
enum class MainMenuRequest { Play, Quit };
MainMenuRequest MainMenu();
void ThemeMenu();
void StereoDemo();
void OptionsMenu();
bool AskYesNo();
void CustomPuzzleMenu();
void OptionsMenu();
// The key describer: each key pressed says what it does; Escape too, then leaves.
void KeyDescriber();
// The recording that describes key (set-1 code), "system\\keys\\none.wav" for a key the
// game does nothing with; the keys that have words.
std::string KeyDescription(uint8_t key);
std::vector<uint8_t> DescribedKeys();

// The main window's view of the menus: the words of a recorded sound ("" when unknown),
// and the title and item being heard, given as their sound paths.
std::string Caption(const std::string& sound);
void ShowMenuOnScreen(const std::string& titleSound, const std::string& itemSound);

}  // namespace menu
