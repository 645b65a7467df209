// The words of the game's spoken recordings, from the same table the recordings are made
// from: what the system speech says in their place.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace common {

// The words of a spoken sound, given as the game names it ("sounds\row.wav", an archive
// entry "abc/title.wav" or its faster take "speed2/abc/title.wav"); "" for a sound
// without words (effects, music, cells).
std::string WordsOf(const std::string& sound);
// What the system voice says for a spoken sound, in English (the msgid of its translation):
// its words, but for the few whose words a synthesiser misreads ("A B C" read with the
// article "a").
std::string SpokenWords(const std::string& sound);
// One spelling of a sound's name: "system\Menu\main\item0.wav" and
// "system/menu/main/item0.wav" are the same sound.
std::string SoundKey(std::string path);
// Every spoken sound and its words, as the table holds them (tests).
const std::vector<std::pair<std::string, std::string>>& WordTable();

}  // namespace common
