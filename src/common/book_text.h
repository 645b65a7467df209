// How the puzzle book (tavimo.dat) writes a puzzle: one character a cell in cell order, 'x'
// for an empty cell and the letter 'H' + i for the i-th symbol of the grid, so that a book
// entry shows no digits. Written by tools/makebook, read by the game's book.
#pragma once

#include <string>

namespace booktext {

constexpr char kEmpty = 'x';
constexpr char kFirstLetter = 'H';

// The symbol index 0..side-1 of a letter of a grid of side symbols; -1 for any other
// character (kEmpty too).
constexpr int SymbolIndex(char c, int side) {
    return c >= kFirstLetter && c < kFirstLetter + side ? c - kFirstLetter : -1;
}

constexpr char Letter(int index) { return static_cast<char>(kFirstLetter + index); }

// A puzzle ("0" for an empty cell, otherwise characters of symbols) as the book writes it.
inline std::string Encode(const std::string& puzzle, const std::string& symbols) {
    std::string t = puzzle;
    for (char& c : t) c = c == '0' ? kEmpty : Letter(static_cast<int>(symbols.find(c)));
    return t;
}

// The reverse for a grid of side*side cells with the given symbols; "" when text is not
// an entry of that size.
inline std::string Decode(int side, const std::string& text, const std::string& symbols) {
    if (static_cast<int>(text.size()) != side * side) return "";
    std::string p = text;
    for (char& c : p) {
        if (c == kEmpty) {
            c = '0';
        } else if (const int i = SymbolIndex(c, side); i >= 0) {
            c = symbols[static_cast<size_t>(i)];
        } else {
            return "";
        }
    }
    return p;
}

}  // namespace booktext
