#include "audio/words.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "common/catalog.h"

namespace common {

std::string SoundKey(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
}

namespace {

const std::unordered_map<std::string, std::string>& Index() {
    static const std::unordered_map<std::string, std::string> index = [] {
        std::unordered_map<std::string, std::string> m;
        for (const auto& [path, words] : WordTable()) m.emplace(SoundKey(path), words);
        return m;
    }();
    return index;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& WordTable() {
    static const std::vector<std::pair<std::string, std::string>> table = {
#include "audio/words_table.inc"
    };
    return table;
}

std::string WordsOf(const std::string& sound) {
    std::string key = SoundKey(sound);
    // A faster take has the words of its natural one: "sounds/speedN/..." as a loose file,
    // "speedN/..." in the archive.
    const std::string faster = "speed";
    if (key.rfind("sounds/" + faster, 0) == 0) key.erase(0, std::string("sounds/").size());
    if (key.size() > faster.size() + 2 && key.rfind(faster, 0) == 0 && key[faster.size()] >= '1' &&
        key[faster.size()] <= '9' && key[faster.size() + 1] == '/')
        key.erase(0, faster.size() + 2);
    const auto it = Index().find(key);
    return it == Index().end() ? std::string() : it->second;
}

}  // namespace common

namespace common {

std::string SpokenWords(const std::string& sound) {
    // A letter followed by punctuation is read as a letter; "A to G" and "A B C" are not.
    static const std::pair<const char*, const char*> kForSpeech[] = {
        {"abc/title.wav", TR_NOOP("A, B, C")},
        {"system/keys/letter.wav", TR_NOOP("A, to G: in play, write that letter, on sixteen by sixteen")},
    };
    const std::string key = SoundKey(sound);
    for (const auto& [path, words] : kForSpeech) {
        // The natural take or a faster one ("speed2/abc/title.wav").
        const std::string tail = path;
        if (key == tail || (key.size() > tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0 &&
                            key[key.size() - tail.size() - 1] == '/'))
            return words;
    }
    return WordsOf(sound);
}

}  // namespace common
