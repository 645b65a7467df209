// The main window's drawing: the title picture until there is something to show, then the
// grid of the game or the menu being heard, in large letters that scale with the window.
// Callers only change the state below and mark it dirty; RenderIfDirty (once per pump) and
// the window's expose and resize events draw it, so an idle game draws nothing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr uint32_t kFlashMs = 400;

enum class Shown { Picture, Grid, Menu };

struct Colours {
    SDL_Color background, lines, given, entry, cursor, flash, text;
};
// Dark ink on paper; and yellow on black for high contrast.
constexpr Colours kNormal = {{250, 248, 240, 255}, {29, 59, 90, 255}, {0, 0, 0, 255},
                             {0, 80, 200, 255},    {224, 80, 0, 255}, {255, 170, 170, 255},
                             {29, 59, 90, 255}};
constexpr Colours kHighContrast = {{0, 0, 0, 255},       {255, 255, 0, 255}, {255, 255, 0, 255},
                                   {255, 255, 255, 255}, {0, 255, 255, 255}, {200, 0, 0, 255},
                                   {255, 255, 0, 255}};

struct State {
    Shown screen = Shown::Picture;
    platform::GridView grid;
    std::string menuTitle, menuItem;
    bool timed = false;
    int32_t secondsLeft = 0;
    int32_t score = 0;
    int flashX = -1, flashY = -1;
    uint32_t flashUntil = 0;
    bool flashing = false;
    bool highContrast = false;
    bool dirty = false;
    // Fonts: tried once; without them the window keeps its title picture.
    bool fontsTried = false;
    TTF_Font* bold = nullptr;
    TTF_Font* regular = nullptr;
    int boldSize = 24, regularSize = 24;
    // The grid's symbols rendered once for each font, size and colour: a move redraws the
    // whole window, and rendering the glyphs again each time would cost most of it.
    std::map<std::tuple<TTF_Font*, int, uint32_t, char>, SDL_Surface*> symbols;
};

State& St() {
    // Never destroyed: the shut-down at exit frees what it holds (CloseDisplay), and may run
    // after the static objects made later than it are gone.
    static State& state = *new State;
    return state;
}

int32_t WholeSeconds(int32_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

bool FontsReady() {
    State& s = St();
    if (s.fontsTried) return s.bold && s.regular;
    s.fontsTried = true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tavimo: no text drawing (%s); the window shows the title picture\n",
                     TTF_GetError());
        return false;
    }
    s.bold = platform::sdl::OpenLargePrintFont(true);
    s.regular = platform::sdl::OpenLargePrintFont(false);
    if (!s.bold || !s.regular) {
        std::fprintf(stderr,
                     "tavimo: no font for the large print was found (DejaVu Sans); the "
                     "window shows the title picture instead of the large-print grid\n");
        return false;
    }
    return true;
}

Uint32 Map(SDL_Surface* surface, SDL_Color c) { return SDL_MapRGB(surface->format, c.r, c.g, c.b); }

void Fill(SDL_Surface* surface, int x, int y, int w, int h, SDL_Color c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r, Map(surface, c));
}

// Changing the size empties the font's glyph cache: only when it really changes.
void SetSize(TTF_Font* font, int size) {
    State& s = St();
    int& current = font == s.bold ? s.boldSize : s.regularSize;
    if (current == size) return;
    TTF_SetFontSize(font, size);
    current = size;
}

// Text centred in the box, in the largest size up to `size` that fits its width.
void DrawText(SDL_Surface* surface, TTF_Font* font, const std::string& text, int size, SDL_Rect box,
              SDL_Color colour) {
    if (text.empty() || size < 4) return;
    SetSize(font, size);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > box.w && w > 0) {
        size = size * box.w / w;
        if (size < 4) return;
        SetSize(font, size);
    }
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!glyphs) return;
    SDL_Rect at{box.x + (box.w - glyphs->w) / 2, box.y + (box.h - glyphs->h) / 2, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, surface, &at);
    SDL_FreeSurface(glyphs);
}

uint32_t Packed(SDL_Color c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// One symbol centred in its cell, from the cache.
void DrawSymbol(SDL_Surface* surface, TTF_Font* font, char symbol, int size, SDL_Rect box, SDL_Color colour) {
    State& s = St();
    if (s.symbols.size() > 512) {
        for (auto& [key, glyphs] : s.symbols) SDL_FreeSurface(glyphs);
        s.symbols.clear();
    }
    SDL_Surface*& glyphs = s.symbols[{font, size, Packed(colour), symbol}];
    if (!glyphs) {
        SetSize(font, size);
        const char text[2] = {symbol, 0};
        glyphs = TTF_RenderUTF8_Blended(font, text, colour);
        if (!glyphs) return;
    }
    SDL_Rect at{box.x + (box.w - glyphs->w) / 2, box.y + (box.h - glyphs->h) / 2, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, surface, &at);
}

void DrawGrid(SDL_Surface* surface, const Colours& c) {
    const State& s = St();
    const platform::GridView& g = s.grid;
    const int box = g.boxSize;
    const int side = box * box;
    if (side <= 0 || static_cast<int>(g.cells.size()) != side * side) return;
    const int W = surface->w, H = surface->h;
    const int margin = std::max(4, std::min(W, H) / 40);
    const int infoH = s.timed ? std::max(16, H / 10) : 0;
    const int room = std::min(W - 2 * margin, H - 2 * margin - infoH);
    const int cell = room / side;
    if (cell < 4) return;
    const int size = cell * side;
    const int ox = (W - size) / 2;
    const int oy = margin + infoH + (H - 2 * margin - infoH - size) / 2;

    if (s.timed) {
        const int32_t left = std::max(0, s.secondsLeft);
        char text[96];
        std::snprintf(text, sizeof text, "%d:%02d   %d", left / 60, left % 60, s.score);
        DrawText(surface, s.bold, text, infoH * 8 / 10, SDL_Rect{margin, margin, W - 2 * margin, infoH},
                 c.text);
    }
    if (s.flashing && s.flashX >= 0 && s.flashX < side && s.flashY >= 0 && s.flashY < side)
        Fill(surface, ox + s.flashX * cell, oy + s.flashY * cell, cell, cell, c.flash);

    // Region lines heavier than cell lines, the outer frame heaviest.
    const int thin = std::max(1, cell / 30);
    const int thick = std::max(3, cell / 9);
    for (int i = 0; i <= side; ++i) {
        const int t = i % box == 0 ? thick : thin;
        Fill(surface, ox + i * cell - t / 2, oy - thick / 2, t, size + thick, c.lines);
        Fill(surface, ox - thick / 2, oy + i * cell - t / 2, size + thick, t, c.lines);
    }
    // Givens bold in the ink colour, the player's entries regular in their own colour.
    const int glyph = cell * 7 / 10;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const char symbol = g.cells[static_cast<size_t>(y * side + x)];
            if (symbol == '0') continue;
            const bool given = g.givens[static_cast<size_t>(y * side + x)] == 'g';
            DrawSymbol(surface, given ? s.bold : s.regular, symbol, glyph,
                       SDL_Rect{ox + x * cell, oy + y * cell, cell, cell}, given ? c.given : c.entry);
        }
    }
    // The cursor: a thick frame inside its cell.
    if (g.cursorX >= 0 && g.cursorX < side && g.cursorY >= 0 && g.cursorY < side) {
        const int f = std::max(3, cell / 8);
        const int x0 = ox + g.cursorX * cell + thin, y0 = oy + g.cursorY * cell + thin;
        const int inner = cell - 2 * thin;
        Fill(surface, x0, y0, inner, f, c.cursor);
        Fill(surface, x0, y0 + inner - f, inner, f, c.cursor);
        Fill(surface, x0, y0, f, inner, c.cursor);
        Fill(surface, x0 + inner - f, y0, f, inner, c.cursor);
    }
}

void DrawMenu(SDL_Surface* surface, const Colours& c) {
    const State& s = St();
    const int W = surface->w, H = surface->h;
    const int margin = std::max(4, std::min(W, H) / 40);
    const int titleH = H / 4;
    DrawText(surface, s.bold, s.menuTitle, titleH * 6 / 10, SDL_Rect{margin, margin, W - 2 * margin, titleH},
             c.text);
    DrawText(surface, s.bold, s.menuItem, (H - titleH) * 5 / 10,
             SDL_Rect{margin, margin + titleH, W - 2 * margin, H - titleH - 2 * margin}, c.entry);
}

void Render() {
    State& s = St();
    s.dirty = false;
    SDL_Window* window = platform::sdl::MainWindow();
    if (!window) return;
    if (s.screen == Shown::Picture || !FontsReady()) {
        platform::sdl::DrawTitlePicture();
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const Colours& c = s.highContrast ? kHighContrast : kNormal;
    SDL_FillRect(surface, nullptr, Map(surface, c.background));
    if (s.screen == Shown::Grid) DrawGrid(surface, c);
    else DrawMenu(surface, c);
    SDL_UpdateWindowSurface(window);
}

}  // namespace

namespace platform::sdl {

void RedrawWindow() { Render(); }

}  // namespace platform::sdl

namespace platform {

void ShowGrid(const GridView& grid) {
    State& s = St();
    if (s.screen == Shown::Grid && s.grid == grid) return;
    s.screen = Shown::Grid;
    s.grid = grid;
    s.dirty = true;
}

void ShowClock(bool timed, int32_t msLeft, int32_t score) {
    State& s = St();
    const int32_t seconds = WholeSeconds(msLeft);
    if (s.timed == timed && (!timed || s.secondsLeft == seconds)) return;
    s.timed = timed;
    s.secondsLeft = seconds;
    s.score = score;
    if (s.screen == Shown::Grid) s.dirty = true;
}

void FlashCell(int x, int y) {
    State& s = St();
    s.flashX = x;
    s.flashY = y;
    s.flashing = true;
    s.flashUntil = TickCount() + kFlashMs;
    s.dirty = true;
}

void ShowMenu(const std::string& title, const std::string& item) {
    State& s = St();
    if (s.screen == Shown::Menu && s.menuTitle == title && s.menuItem == item) return;
    s.screen = Shown::Menu;
    s.menuTitle = title;
    s.menuItem = item;
    s.flashing = false;
    s.dirty = true;
}

void SetHighContrast(bool on) {
    State& s = St();
    if (s.highContrast == on) return;
    s.highContrast = on;
    s.dirty = true;
}

void RenderIfDirty() {
    State& s = St();
    // The flash ends by itself: the first pump after its time takes it away.
    if (s.flashing && static_cast<int32_t>(TickCount() - s.flashUntil) >= 0) {
        s.flashing = false;
        s.dirty = true;
    }
    if (s.dirty) Render();
    // The pump sleeps until there is work: the end of a flash is work.
    if (s.flashing) WakeBy(s.flashUntil);
}

void sdl::CloseDisplay() {
    State& s = St();
    for (auto& [key, surface] : s.symbols) SDL_FreeSurface(surface);
    s.symbols.clear();
    if (s.bold) TTF_CloseFont(s.bold);
    if (s.regular) TTF_CloseFont(s.regular);
    s.bold = s.regular = nullptr;
    if (TTF_WasInit()) TTF_Quit();
    // Drawing after this would try the fonts anew.
    s.fontsTried = false;
}

void ToggleFullScreen() {
    SDL_Window* window = sdl::MainWindow();
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    St().dirty = true;
}

}  // namespace platform
