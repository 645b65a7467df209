// The menu being heard, as the main window is handed it: the words of the title and of the
// current item from captions.txt, following the keys; and the high-contrast option, which
// is shown at once, spoken, and stored alone.
#include <gtest/gtest.h>

#include "input/keyboard.h"
#include "menu_fixture.h"
#include "platform/virtual/virtual_display.h"

namespace {

using common::keys::Down;
using common::keys::Up;
using common::keys::Enter;
using common::keys::Escape;
using menutest::MenuTest;
using Screen = vplat::DisplayState::Screen;

class MenuViewTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WriteFile("captions.txt",
                  "system/menu/yesno/title.wav\tYes or no?\nsystem/menu/yesno/item0.wav\tYes\n"
                  "system/menu/yesno/item1.wav\tNo\nsystem/menu/options/title.wav\tOptions\n"
                  "system/menu/options/item0.wav\tHigh contrast\n");
        common::HighContrast = false;
        vplat::ResetDisplay();
    }
};

TEST_F(MenuViewTest, ShowsTheTitleAndTheItemBeingHeard) {
    // Down at once, then nothing for a while: the second item stays on screen.
    vplat::Tap(Down, 1000);
    vplat::Tap(Enter, 3000);
    EXPECT_EQ(menu::RunMenu("system\\menu\\yesno", 1, 0), 1);
    const auto& d = vplat::Display();
    EXPECT_EQ(d.screen, Screen::Menu);
    EXPECT_EQ(d.menuTitle, "Yes or no?");
    EXPECT_EQ(d.menuItem, "No");
    EXPECT_EQ(menu::Caption("system/menu/yesno/item0.wav"), "Yes");
    EXPECT_EQ(menu::Caption("system\\MENU\\yesno\\item0.wav"), "Yes");  // as the game names it
    EXPECT_EQ(menu::Caption("system\\menu\\nothing.wav"), "");
}

TEST_F(MenuViewTest, HighContrastIsShownSpokenAndStoredAlone) {
    // A choice made in the menus and not yet written by a game stays unwritten.
    WriteStore("PDIFL=2\n");
    common::LoadSettings();
    common::DifficultyLevel = 5;
    EXPECT_FALSE(vplat::Display().highContrast);

    // Options: Down to high contrast, Enter; it opens on Off; Down, Enter; Escape back.
    auto keys = [](const std::vector<uint8_t>& list) { vplat::TapEvery(list, vplat::Clock() + 300, 300); };
    keys({Down, Enter, Down, Enter, Escape});
    menu::OptionsMenu();
    EXPECT_TRUE(common::HighContrast);
    EXPECT_TRUE(vplat::Display().highContrast);
    EXPECT_EQ(Count(Spoken(), "system/menu/contrast/title.wav"), 1);
    EXPECT_EQ(Store(), "[settings]\nPDIFL=2\nPQUICK=0\nPCONTRAST=1\nPSPEED=0\nPNOTES=1\nPVOICE=0\nLanguage=\n");

    // Read back at the next opening of the main menu; it opens on On, and Up, Enter is Off.
    common::HighContrast = false;
    common::LoadSettings();
    EXPECT_TRUE(common::HighContrast);
    keys({Down, Enter, Up, Enter, Escape});
    menu::OptionsMenu();
    EXPECT_FALSE(vplat::Display().highContrast);
    EXPECT_EQ(Store(), "[settings]\nPDIFL=2\nPQUICK=0\nPCONTRAST=0\nPSPEED=0\nPNOTES=1\nPVOICE=0\nLanguage=\n");

    // Escape changes nothing.
    keys({Escape});
    menu::OptionsMenu();
    EXPECT_FALSE(common::HighContrast);
}

TEST_F(MenuViewTest, StoredContrastValues) {
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"PCONTRAST=1\n", true}, {"PCONTRAST=0\n", false}, {"PCONTRAST=7\n", false},
        {"PCONTRAST=yes\n", false}, {"pcontrast = 1\n", true}};
    for (const auto& [line, want] : cases) {
        SCOPED_TRACE(line);
        WriteStore(line);
        common::HighContrast = !want;
        common::LoadSettings();
        EXPECT_EQ(common::HighContrast, want);
        EXPECT_EQ(vplat::Display().highContrast, want);
    }
}

}  // namespace
