// The menu being heard, printed large in the main window: its title and the current item,
// in the words of the recordings (captions.txt, made from their manifest at build time).
#include <fstream>
#include <map>
#include <string>

#include "audio/playback.h"
#include "audio/words.h"
#include "common/files.h"
#include "menus/menu.h"
#include "platform/display.h"
#include "platform/platform.h"

namespace menu {

namespace {

const std::map<std::string, std::string>& Captions() {
    static std::map<std::string, std::string> captions;
    static std::string loadedFrom;
    // Read once per program folder (tests change it).
    const std::string folder = platform::ProgramFolder();
    if (loadedFrom != folder) {
        loadedFrom = folder;
        captions.clear();
        std::ifstream in = common::InputFile(common::ProgramPath("captions.txt"), std::ios::in);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            if (tab != std::string::npos) captions[common::SoundKey(line.substr(0, tab))] = line.substr(tab + 1);
        }
    }
    return captions;
}

}  // namespace

std::string Caption(const std::string& sound) {
    const auto& captions = Captions();
    auto it = captions.find(common::SoundKey(sound));
    return it == captions.end() ? std::string() : it->second;
}

void ShowMenuOnScreen(const std::string& titleSound, const std::string& itemSound) {
    platform::ShowMenu(Caption(titleSound), Caption(itemSound));
}

}  // namespace menu
