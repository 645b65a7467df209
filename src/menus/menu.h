// The spoken menus: the menu engine, the main menu and its option menus.
#pragma once

#include <cstdint>
#include <string>

namespace menu {

extern int32_t NextAmbientTick;

uint8_t RunMenu(const std::string& folder, uint8_t lastItem, uint8_t startItem);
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

// The main window's view of the menus: the words of a recorded sound ("" when unknown),
// and the title and item being heard, given as their sound paths.
std::string Caption(const std::string& sound);
void ShowMenuOnScreen(const std::string& titleSound, const std::string& itemSound);

}  // namespace menu
