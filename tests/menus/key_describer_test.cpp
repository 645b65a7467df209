// The key describer and the table of keys the game acts on cannot drift apart: every key
// of an action has words, every key with words is one the game acts on, and its words are
// a recording the game has.
#include <gtest/gtest.h>

#include <set>

#include "audio/words.h"
#include "input/actions.h"
#include "input/keyboard.h"
#include "menus/menu.h"

namespace {

using namespace common::keys;

std::set<uint8_t> KeysTheGameActsOn() {
    std::set<uint8_t> keys;
    for (const actions::PlayKey& p : actions::PlayKeys()) {
        keys.insert(p.key);
        if (p.alternative != None) keys.insert(p.alternative);
        if (p.with == actions::With::Ctrl) keys.insert({LeftCtrl, RightCtrl});
        if (p.with == actions::With::Alt) keys.insert({LeftAlt, RightAlt});
    }
    for (const actions::SymbolKeyEntry& s : actions::SymbolKeys()) keys.insert(s.code);
    for (uint8_t k : actions::OtherKeys()) keys.insert(k);
    return keys;
}

TEST(KeyDescriber, EveryKeyTheGameActsOnHasItsOwnWords) {
    const std::string none = menu::KeyDescription(Space);
    for (uint8_t k : KeysTheGameActsOn()) {
        SCOPED_TRACE("key " + std::to_string(k));
        const std::string words = menu::KeyDescription(k);
        EXPECT_NE(words, none);
        EXPECT_FALSE(common::WordsOf(words).empty()) << words << " is no recording of the game";
    }
    EXPECT_EQ(common::WordsOf(none), "That key does nothing in the game");
}

TEST(KeyDescriber, EveryDescribedKeyIsOneTheGameActsOn) {
    const std::set<uint8_t> acted = KeysTheGameActsOn();
    for (uint8_t k : menu::DescribedKeys()) EXPECT_EQ(acted.count(k), 1u) << "key " << int(k) << " does nothing";
}

}  // namespace
