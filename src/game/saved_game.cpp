// The saved game "saved.sds": F7 writes it, main menu item 3 resumes it.
#include "game/saved_game.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/player_files.h"
#include "app/settings.h"
#include "audio/alerts.h"
#include "audio/playback.h"
#include "book/checks.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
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
};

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
    if (game.theme.empty()) return true;
    for (const std::string& theme : common::ThemeList)
        if (!theme.empty() && theme == game.theme) return true;
    return false;
}

void Unreadable() {
    common::Announcement("sounds\\invfile.wav");
    SavedGameFlag = false;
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

WriteResult WriteWholeFile(const std::string& path, const std::string& data, bool replace, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return WriteResult::Failed;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    WriteResult result = WriteResult::Written;
    if (ok && replace) {
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            ok = false;
            err = errno;
        }
    } else if (ok) {
        // Moved into place only under a name nobody has; where the file system cannot
        // rename that way, a hard link does the same.
        int rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            rc = ::link(temp.c_str(), path.c_str());
            if (rc == 0) ::unlink(temp.c_str());
        }
        if (rc != 0) {
            ok = false;
            err = errno;
            if (err == EEXIST) result = WriteResult::Exists;
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (result != WriteResult::Exists) {
            error = std::strerror(err);
            result = WriteResult::Failed;
        }
        return result;
    }
    const int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return WriteResult::Written;
}

bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    char chunk[4096];
    while (out.size() < maxBytes && file) {
        file.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, maxBytes - out.size())));
        out.append(chunk, static_cast<size_t>(file.gcount()));
    }
    return !file.bad();
}

bool WriteSavedGame(std::string& error) {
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

    return WriteWholeFile(common::PlayerPath(kFileName), out, true, error) == WriteResult::Written;
}

bool SaveGame() {
    std::string error;
    if (!WriteSavedGame(error)) {
        common::ReportFailure(common::Failure::GameNotSaved, "The game could not be saved (" + error + ").", kTitle);
        return false;
    }
    common::PlaySoundNP("sounds\\saved.wav", 0, true);
    return true;
}

bool KeepGameOnClose() {
    std::string error;
    if (!WriteSavedGame(error)) {
        common::LogError("The game in play could not be kept at the close (" + error + ")");
        return false;
    }
    // The next main menu tells the player where their game went.
    std::ofstream(common::PlayerPath(kClosedMarker), std::ios::binary) << "closed during play\n";
    return true;
}

bool TakeClosedMarker() {
    const std::string path = common::PlayerPath(kClosedMarker);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::filesystem::remove(path, ec);
    return true;
}

void RemoveSavedGame() {
    std::error_code ec;
    std::filesystem::remove(common::PlayerPath(kFileName), ec);
}

void LoadSavedGame() {
    if (!common::FileExists(kFileName, common::PlayerFolder(kFileName))) {
        Unreadable();
        return;
    }
    const std::string path = common::PlayerPath(kFileName);
    std::string bytes;
    if (!ReadFileStart(path, kMaxFileBytes, bytes)) {
        Unreadable();
        return;
    }
    Reader in{bytes};
    int32_t signature;
    if (!in.I32(signature)) {
        Unreadable();
        return;
    }
    if (signature != SaveKeyBase) {
        // Refused and kept on disk; the player goes back to the main menu.
        common::ReportFailure(common::Failure::NotASavedGame, "Error! " + path + " is not a saved game.", kTitle);
        SavedGameFlag = false;
        return;
    }
    SavedGame game;
    if (!Decode(in, game)) {
        Unreadable();
        return;
    }

    common::DifficultyLevel = game.level;
    sudoku::BoxSize = game.box;
    sudoku::GridSide = game.side;
    sudoku::CellCount = game.cells;
    puzzler::PuzzleCells = std::move(game.puzzle);
    PlayerCells = std::move(game.player);
    common::CurrentTheme = game.theme;
    common::GameMode = 0;
    // The file stays until the game ends or is saved again: a crash or a close while the
    // resumed game is played loses nothing.
}

}  // namespace mainGame
