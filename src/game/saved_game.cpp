// The saved game "saved.sds": F7 writes it, main menu item 3 resumes it.
#include "game/saved_game.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "store/player_files.h"
#include "store/settings.h"
#include "audio/message.h"
#include "audio/alerts.h"
#include "audio/playback.h"
#include "book/checks.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"
#include "platform/platform.h"

namespace mainGame {

namespace {

constexpr const char* kFileName = "saved.sds";
constexpr const char* kClosedMarker = "saved.sds.closed";
constexpr const char* kTitle = "Tavimo";
// Far beyond any saved game we write; a longer file is read only this far.
constexpr size_t kMaxFileBytes = 1 << 20;

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kEpoch = DaysFromCivil(1899, 12, 30);

void PutI16(std::string& out, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

void PutI32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& out, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Little-endian fields from a byte string; every read fails past the end.
struct Reader {
    const std::string& bytes;
    size_t pos = 0;

    bool Take(size_t n, uint64_t& v) {
        if (bytes.size() - pos < n) return false;
        v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
        pos += n;
        return true;
    }
    bool U8(uint8_t& out) {
        uint64_t v;
        if (!Take(1, v)) return false;
        out = static_cast<uint8_t>(v);
        return true;
    }
    bool I16(int16_t& out) {
        uint64_t v;
        if (!Take(2, v)) return false;
        out = static_cast<int16_t>(static_cast<uint16_t>(v));
        return true;
    }
    bool I32(int32_t& out) {
        uint64_t v;
        if (!Take(4, v)) return false;
        out = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    bool Double(double& out) {
        uint64_t v;
        if (!Take(8, v)) return false;
        std::memcpy(&out, &v, sizeof out);
        return true;
    }
};

// The character of a cell code, as a one-character string: a symbol of the grid or "0".
bool CellOfCode(int64_t value, const std::string& symbols, std::string& out) {
    if (value < 0 || value > 255) return false;
    const char c = static_cast<char>(value);
    if (c != '0' && symbols.find(c) == std::string::npos) return false;
    out.assign(1, c);
    return true;
}

// Everything a saved game holds, decoded but not yet put into the game.
struct SavedGame {
    uint8_t level = 0;
    int16_t box = 0, side = 0, cells = 0;
    std::vector<std::string> puzzle, player;
    std::string theme;
    // The solving aids, from the optional section after the theme.
    std::vector<NoteSet> notes;
    bool noteMode = false;
    std::vector<GridStep> history;
    size_t undoPosition = 0;
    // The kind of game, from its optional section: 0 a book game, 2 a custom puzzle, 99 a
    // puzzle being made.
    uint8_t mode = 0;
};

// The solving aids follow the theme as one optional section: a tag, the payload's length,
// the payload scrambled with the file's offset, and a checksum of the plain payload. A
// reader that knows nothing of it stops at the theme; a damaged one is dropped alone.
constexpr int32_t kAidsTag = 0x53444941;  // "AIDS"
constexpr uint8_t kAidsVersion = 1;

uint32_t Checksum(const std::string& bytes) {
    uint32_t h = 2166136261u;
    for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

void Scramble(std::string& bytes, int32_t key) {
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ static_cast<uint8_t>((key + 131 * i) >> 3));
}

// The last section seals the file: the same tagged form, its payload the CRC-32 of every byte
// before the tag. Readers before it stop at the aids and never see it; a file that has it and
// does not match is damaged anywhere, the grid included, and is refused whole.
constexpr int32_t kSealTag = 0x4C414553;  // "SEAL"
constexpr size_t kSealBytes = 16;           // tag, length, payload, checksum

uint32_t Crc32(const char* bytes, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string SealSection(const std::string& before) {
    std::string payload;
    PutI32(payload, static_cast<int32_t>(Crc32(before.data(), before.size())));
    std::string out;
    PutI32(out, kSealTag);
    PutI32(out, static_cast<int32_t>(payload.size()));
    out += payload;
    PutI32(out, static_cast<int32_t>(Checksum(payload)));
    return out;
}

// Whether the bytes from at on are exactly one whole seal that matches all before it.
bool SealMatches(const std::string& bytes, size_t at) {
    if (bytes.size() - at != kSealBytes) return false;
    Reader in{bytes, at};
    int32_t tag, length, crc, sum;
    if (!in.I32(tag) || tag != kSealTag || !in.I32(length) || length != 4 || !in.I32(crc) || !in.I32(sum))
        return false;
    if (Checksum(bytes.substr(at + 8, 4)) != static_cast<uint32_t>(sum)) return false;
    return Crc32(bytes.data(), at) == static_cast<uint32_t>(crc);
}

// Symbol characters travel as their index in the grid's symbols, 0 for an empty cell.
uint8_t IndexOf(char c) {
    const size_t i = std::string(sudoku::kAllSymbols).find(c);
    return c == '0' || i == std::string::npos ? 0 : static_cast<uint8_t>(i + 1);
}

std::string AidsSection(int32_t key) {
    std::string payload;
    payload += static_cast<char>(kAidsVersion);
    payload += static_cast<char>(NoteMode ? 1 : 0);
    PutI16(payload, sudoku::CellCount);
    for (int n = 1; n <= sudoku::CellCount; ++n)
        PutI16(payload, static_cast<int16_t>(static_cast<size_t>(n) < CellNotes.size() ? CellNotes[n] : 0));
    PutI32(payload, static_cast<int32_t>(History.size()));
    PutI32(payload, static_cast<int32_t>(UndoPosition));
    for (const GridStep& step : History) {
        PutI16(payload, static_cast<int16_t>(step.changes.size()));
        for (const CellChange& c : step.changes) {
            PutI16(payload, c.cell);
            payload += static_cast<char>(IndexOf(c.before));
            payload += static_cast<char>(IndexOf(c.after));
            PutI16(payload, static_cast<int16_t>(c.notesBefore));
            PutI16(payload, static_cast<int16_t>(c.notesAfter));
        }
    }
    const uint32_t sum = Checksum(payload);
    Scramble(payload, key);
    std::string out;
    PutI32(out, kAidsTag);
    PutI32(out, static_cast<int32_t>(payload.size()));
    out += payload;
    PutI32(out, static_cast<int32_t>(sum));
    return out;
}

// A custom puzzle, or one being made, says so in a section of its own after the aids: a
// tag and the game mode. Book games write none, so their files stay as they always were,
// and a reader that knows nothing of it stops before it.
constexpr int32_t kKindTag = 0x444E494B;  // "KIND"

std::string KindSection() {
    std::string out;
    PutI32(out, kKindTag);
    out += static_cast<char>(common::GameMode);
    return out;
}

bool AidsInUse() {
    if (NoteMode || !History.empty()) return true;
    return std::any_of(CellNotes.begin(), CellNotes.end(), [](NoteSet n) { return n != 0; });
}

// The grid a list of changes must find, cell by cell: false when a change does not start
// from what the grid holds there, or touches a given.
bool Replay(std::vector<std::string>& player, std::vector<NoteSet>& notes, const std::vector<std::string>& puzzle,
            const GridStep& step, bool forward) {
    auto apply = [&](const CellChange& c) {
        const size_t n = static_cast<size_t>(c.cell);
        if (puzzle[n] != "0") return false;
        const char from = forward ? c.before : c.after, to = forward ? c.after : c.before;
        const NoteSet notesFrom = forward ? c.notesBefore : c.notesAfter, notesTo = forward ? c.notesAfter : c.notesBefore;
        if (player[n] != std::string(1, from) || notes[n] != notesFrom) return false;
        player[n] = std::string(1, to);
        notes[n] = notesTo;
        return true;
    };
    if (forward) {
        for (const CellChange& c : step.changes)
            if (!apply(c)) return false;
    } else {
        for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c)
            if (!apply(*c)) return false;
    }
    return true;
}

// What became of the aids section: taken into the game, dropped for a damaged payload in a
// whole frame (the game resumes without it), or broken where its frame is.
enum class Aids { Taken, Dropped, Broken };

// The optional section into game; nothing is kept unless Taken.
Aids DecodeAids(Reader& in, int32_t key, SavedGame& game) {
    int32_t tag, length;
    if (!in.I32(tag) || tag != kAidsTag || !in.I32(length) || length < 0 ||
        static_cast<size_t>(length) > in.bytes.size() - in.pos)
        return Aids::Broken;
    std::string payload = in.bytes.substr(in.pos, static_cast<size_t>(length));
    in.pos += static_cast<size_t>(length);
    int32_t sum;
    if (!in.I32(sum)) return Aids::Broken;
    Scramble(payload, key);
    if (Checksum(payload) != static_cast<uint32_t>(sum)) return Aids::Dropped;

    Reader p{payload};
    uint8_t version, mode;
    int16_t cells;
    if (!p.U8(version) || version != kAidsVersion || !p.U8(mode) || mode > 1 || !p.I16(cells) || cells != game.cells)
        return Aids::Dropped;
    const NoteSet allowed = static_cast<NoteSet>((1u << game.side) - 1);
    std::vector<NoteSet> notes(static_cast<size_t>(cells) + 1, 0);
    for (int n = 1; n <= cells; ++n) {
        int16_t v;
        if (!p.I16(v)) return Aids::Dropped;
        notes[static_cast<size_t>(n)] = static_cast<NoteSet>(v);
        if (notes[static_cast<size_t>(n)] & ~allowed) return Aids::Dropped;
    }
    int32_t count, position;
    if (!p.I32(count) || !p.I32(position) || count < 0 || static_cast<size_t>(count) > kMaxHistory || position < 0 ||
        position > count)
        return Aids::Dropped;
    const std::string symbols = "0" + std::string(sudoku::kAllSymbols).substr(0, static_cast<size_t>(game.side));
    std::vector<GridStep> history(static_cast<size_t>(count));
    for (GridStep& step : history) {
        int16_t changes;
        if (!p.I16(changes) || changes < 1 || changes > 1 + 3 * game.side) return Aids::Dropped;
        step.changes.resize(static_cast<size_t>(changes));
        for (CellChange& c : step.changes) {
            uint8_t before, after;
            int16_t notesBefore, notesAfter;
            if (!p.I16(c.cell) || !p.U8(before) || !p.U8(after) || !p.I16(notesBefore) || !p.I16(notesAfter))
                return Aids::Dropped;
            if (c.cell < 1 || c.cell > cells || before >= symbols.size() || after >= symbols.size()) return Aids::Dropped;
            c.before = symbols[before];
            c.after = symbols[after];
            c.notesBefore = static_cast<NoteSet>(notesBefore);
            c.notesAfter = static_cast<NoteSet>(notesAfter);
            if ((c.notesBefore | c.notesAfter) & ~allowed) return Aids::Dropped;
        }
    }
    if (p.pos != payload.size()) return Aids::Dropped;
    // The history must lead to the grid saved: undone back to the start and redone to its
    // end from there, every change finds what it expects.
    std::vector<std::string> player = game.player;
    std::vector<NoteSet> state = notes;
    for (size_t i = static_cast<size_t>(position); i-- > 0;)
        if (!Replay(player, state, game.puzzle, history[i], false)) return Aids::Dropped;
    player = game.player;
    state = notes;
    for (size_t i = static_cast<size_t>(position); i < history.size(); ++i)
        if (!Replay(player, state, game.puzzle, history[i], true)) return Aids::Dropped;

    game.notes = std::move(notes);
    game.noteMode = mode == 1;
    game.history = std::move(history);
    game.undoPosition = static_cast<size_t>(position);
    return Aids::Taken;
}

// False for anything that is not a whole, consistent saved game after the key field.
bool Decode(Reader& in, SavedGame& game) {
    double date;
    int16_t upper, lastIndex;
    if (!in.Double(date) || !in.U8(game.level) || !in.I16(upper) || !in.I16(game.box) || !in.I16(game.side) ||
        !in.I16(lastIndex) || !in.I16(game.cells))
        return false;
    if (game.box != 3 && game.box != 4) return false;
    if (game.side != game.box * game.box || lastIndex != game.side - 1 || game.cells != game.side * game.side ||
        upper != game.cells)
        return false;
    int day, month, year;
    if (!DateOfSerial(date, day, month, year)) return false;
    const int64_t key = ScrambleOffset(day, month, year);

    const std::string symbols = std::string(sudoku::kAllSymbols).substr(0, static_cast<size_t>(game.side));
    game.puzzle.assign(static_cast<size_t>(upper) + 1, "");
    game.player.assign(static_cast<size_t>(upper) + 1, "");
    for (int64_t i = 0; i <= upper; ++i) {
        int32_t g, p;
        if (!in.I32(g) || !in.I32(p)) return false;
        std::string& puzzle = game.puzzle[static_cast<size_t>(i)];
        std::string& player = game.player[static_cast<size_t>(i)];
        if (g == 0) puzzle = "0";
        else if (!CellOfCode(int64_t{g} - key + i, symbols, puzzle)) return false;
        if (p == 0) player = "0";
        else if (!CellOfCode(key + i - p, symbols, player)) return false;
    }

    int32_t lengthCode;
    if (!in.I32(lengthCode)) return false;
    // (K - t) / 3 is never halfway between two integers, so plain rounding is exact here.
    const double third = static_cast<double>(key - lengthCode) / 3.0;
    const double length = std::nearbyint(third);
    if (length < 0 || length > static_cast<double>((in.bytes.size() - in.pos) / 4)) return false;
    game.theme.clear();
    for (int64_t j = 0; j < static_cast<int64_t>(length); ++j) {
        int32_t code;
        if (!in.I32(code)) return false;
        const int64_t c = int64_t{code} - key;
        if (c < 0 || c > 255) return false;
        game.theme += static_cast<char>(c);
    }
    // The theme names the archive entries of every sound of the game, and it goes into the
    // settings store when the game ends: only the themes we have are taken.
    if (!game.theme.empty() &&
        std::none_of(std::begin(common::ThemeList), std::end(common::ThemeList),
                     [&](const std::string& theme) { return !theme.empty() && theme == game.theme; }))
        return false;
    // The optional sections. Notes and history are a bonus: the game resumes without them
    // when their payload is damaged.
    int32_t tag;
    Reader peek = in;
    if (peek.I32(tag) && tag == kAidsTag) {
        const Aids aids = DecodeAids(in, static_cast<int32_t>(key), game);
        if (aids == Aids::Broken) return false;
        if (aids == Aids::Dropped) {
            game.notes.clear();
            game.history.clear();
            game.noteMode = false;
            game.undoPosition = 0;
        }
    }
    Reader next = in;
    if (next.I32(tag) && tag == kKindTag) {
        uint8_t mode;
        if (!in.I32(tag) || !in.U8(mode) || (mode != common::kModeCustom && mode != common::kModeMaking)) return false;
        game.mode = mode;
    }
    return true;
}

// Told like every failure: the alert, "Invalid file", and the details logged.
void Unreadable(const std::string& why) {
    common::ReportFailure(common::Failure::InvalidFile,
                          common::PlayerPath(kFileName) + " cannot be resumed: " + why + ".", kTitle);
}

}  // namespace

double DateSerial(const platform::LocalTime& t) {
    const double days = static_cast<double>(DaysFromCivil(t.year, t.month, t.day) - kEpoch);
    const double ms = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
    return days + ms / 86400000.0;
}

bool DateOfSerial(double serial, int& day, int& month, int& year) {
    // The years 100..9999. The count runs straight on before 1900 too: -0.25 is 18:00 on
    // 29 December 1899.
    const double first = static_cast<double>(DaysFromCivil(100, 1, 1) - kEpoch);
    const double last = static_cast<double>(DaysFromCivil(9999, 12, 31) - kEpoch);
    if (!std::isfinite(serial) || serial <= first - 1 || serial >= last + 1) return false;
    CivilFromDays(static_cast<int64_t>(std::floor(serial)) + kEpoch, year, month, day);
    return true;
}

int32_t ScrambleOffset(int day, int month, int year) { return SaveKeyBase + day * month + year; }

std::string SavedGameBytes() {
    const platform::LocalTime now = platform::Now();
    const double date = DateSerial(now);
    int day = now.day, month = now.month, year = now.year;
    DateOfSerial(date, day, month, year);
    // The reader takes the offset from the stored date, so it is taken from there here too.
    const int32_t key = ScrambleOffset(day, month, year);
    const int16_t upper = sudoku::CellCount;

    std::string out;
    PutI32(out, SaveKeyBase);
    PutDouble(out, date);
    out += static_cast<char>(common::DifficultyLevel);
    PutI16(out, upper);
    PutI16(out, sudoku::BoxSize);
    PutI16(out, sudoku::GridSide);
    PutI16(out, static_cast<int16_t>(sudoku::GridSide - 1));
    PutI16(out, sudoku::CellCount);
    auto element = [](const std::vector<std::string>& cells, int i) -> int32_t {
        if (static_cast<size_t>(i) >= cells.size() || cells[static_cast<size_t>(i)].empty()) return -1;
        return static_cast<uint8_t>(cells[static_cast<size_t>(i)][0]);
    };
    for (int i = 0; i <= upper; ++i) {
        const int32_t g = element(puzzler::PuzzleCells, i);
        const int32_t p = element(PlayerCells, i);
        PutI32(out, g < 0 ? 0 : key - i + g);
        PutI32(out, p < 0 ? 0 : key + i - p);
    }
    const std::string& theme = common::CurrentTheme;
    PutI32(out, key - 3 * static_cast<int32_t>(theme.size()));
    for (char c : theme) PutI32(out, key + static_cast<uint8_t>(c));
    // Without notes or history the game is exactly what earlier versions wrote; the seal follows.
    if (AidsInUse()) out += AidsSection(key);
    if (common::GameMode == common::kModeCustom || common::GameMode == common::kModeMaking) out += KindSection();
    out += SealSection(out);
    return out;
}

bool WriteSavedGame(std::string& error) {
    return WriteWholeFile(common::PlayerPath(kFileName), SavedGameBytes(), true, error) == WriteResult::Written;
}

std::vector<platform::LastFile> GameClosingFiles() {
    // The mark tells the next main menu where the player's game went.
    return {{common::PlayerPath(kFileName), SavedGameBytes(), true},
            {common::PlayerPath(kClosedMarker), "closed during play\n", true}};
}

bool SaveGame() {
    std::string error;
    if (!WriteSavedGame(error)) {
        common::ReportFailure(common::Failure::GameNotSaved, "The game could not be saved (" + error + ").", kTitle);
        return false;
    }
    common::Say(common::Recording("sounds\\saved.wav"));
    return true;
}

bool KeepGameOnClose() {
    for (const platform::LastFile& file : GameClosingFiles()) {
        std::string error;
        if (WriteWholeFile(file.path, file.bytes, file.replace, error) != WriteResult::Written) {
            common::LogError("The game in play could not be kept at the close (" + error + ")");
            return false;
        }
    }
    return true;
}

bool TakeClosedMarker() {
    const std::string path = common::PlayerPath(kClosedMarker);
    if (!common::PathExists(path)) return false;
    std::error_code ec;
    common::RemovePath(path, ec);
    return true;
}

void RemoveSavedGame() {
    std::error_code ec;
    common::RemovePath(common::PlayerPath(kFileName), ec);
}

bool LoadSavedGame() {
    if (!common::FileExists(kFileName, common::PlayerFolder(kFileName))) {
        Unreadable("there is no such file");
        return false;
    }
    const std::string path = common::PlayerPath(kFileName);
    std::string bytes;
    if (!common::ReadFileStart(path, kMaxFileBytes, bytes)) {
        Unreadable("it cannot be read");
        return false;
    }
    Reader in{bytes};
    int32_t signature;
    if (!in.I32(signature)) {
        Unreadable("it is too short");
        return false;
    }
    if (signature != SaveKeyBase) {
        // Refused and kept on disk; the player goes back to the main menu.
        common::ReportFailure(common::Failure::NotASavedGame, "Error! " + path + " is not a saved game.", kTitle);
        return false;
    }
    SavedGame game;
    if (!Decode(in, game)) {
        Unreadable("it is damaged");
        return false;
    }
    // Earlier versions ended right after their last section; ours end with one whole seal
    // that matches every byte before it. Anything else is damage, wherever it lies.
    if (in.pos != bytes.size() && !SealMatches(bytes, in.pos)) {
        Unreadable("its checksum does not match, or it does not end where its sections do");
        return false;
    }

    common::DifficultyLevel = game.level;
    sudoku::BoxSize = game.box;
    sudoku::GridSide = game.side;
    sudoku::CellCount = game.cells;
    puzzler::PuzzleCells = std::move(game.puzzle);
    PlayerCells = std::move(game.player);
    common::CurrentTheme = game.theme;
    // A custom puzzle resumes as one (it has no solution to hear), a puzzle being made goes
    // on being made; every other game resumes untimed.
    common::GameMode = game.mode;
    CellNotes = game.notes;
    CellNotes.resize(static_cast<size_t>(game.cells) + 1, 0);
    NoteMode = game.noteMode;
    History = std::move(game.history);
    UndoPosition = game.undoPosition;
    // The file stays until the game ends or is saved again: a crash or a close while the
    // resumed game is played loses nothing.
    return true;
}

}  // namespace mainGame
