/*
 * Carries out file operations on UTF-8 names by way of std::filesystem. PathFromUtf8 converts each
 * name on its way in, and Utf8FromPath converts those that are handed back. Both try the exact
 * conversion first and put U+FFFD in place of what the host or UTF-8 cannot hold.
 */
#include "common/files.h"

#include <algorithm>
#include <limits>

namespace common {

namespace fs = std::filesystem;

namespace {

// The char8_t type makes fs::path read the bytes as UTF-8 and not in the host's narrow encoding.
// The view borrows the text, which must outlive it.
std::u8string_view AsU8(std::string_view text) {
    return {reinterpret_cast<const char8_t*>(text.data()), text.size()};
}

// Each malformed or overlong sequence, encoded surrogate or byte beyond U+10FFFF becomes
// U+FFFD, as the host's own conversion would make it.
std::string WellFormedUtf8(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char b = byte(i);
        // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
        // impossible lead. E2 82 AC has length 3 and decodes to 0x20AC.
        size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool good = length != 0 && i + length <= text.size();
        char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; good && k < length; ++k) {
            good = (byte(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // The least code each length may carry, indexed by length. C0 80 decodes to 0, below 0x80,
        // and is refused as overlong.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        good = good && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (good) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is passed over, so decoding resumes right behind it: E2 82 41 becomes
            // two U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

// Where a UTF-16 name holds a surrogate without its pair (which UTF-8 cannot hold), from
// index from on; npos when none does, as always for a narrow name.
template <class String>
size_t LoneSurrogate(const String& name, size_t from = 0) {
    if constexpr (sizeof(typename String::value_type) == 2) {
        const auto high = [](auto c) { return c >= 0xD800 && c <= 0xDBFF; };
        const auto low = [](auto c) { return c >= 0xDC00 && c <= 0xDFFF; };
        for (size_t i = from; i < name.size(); ++i) {
            // A proper pair is stepped over as a whole; otherwise its low half would be reported
            // as lone.
            if (high(name[i]) && i + 1 < name.size() && low(name[i + 1]))
                ++i;
            else if (high(name[i]) || low(name[i]))
                return i;
        }
    }
    return String::npos;
}

}  // namespace

fs::path PathFromUtf8(std::string_view name) {
    try {
        fs::path path(AsU8(name));
        // The wide conversion lets an encoded surrogate (ED A0 80) through as a lone one,
        // a name that does not come back the same.
        if (LoneSurrogate(path.native()) == fs::path::string_type::npos) return path;
    } catch (const std::system_error&) {
    }
    // Reached when the conversion threw or left a lone surrogate.
    return fs::path(AsU8(WellFormedUtf8(name)));
}

std::string Utf8FromPath(const fs::path& path) {
    std::u8string text;
    try {
        text = path.u8string();
    } catch (const std::system_error&) {
        // u8string threw, so each lone surrogate is replaced in a copy and the conversion is
        // repeated. Every search resumes behind the last replacement.
        fs::path::string_type native = path.native();
        for (size_t i = LoneSurrogate(native); i != native.npos; i = LoneSurrogate(native, i + 1))
            native[i] = static_cast<fs::path::value_type>(0xFFFD);
        text = fs::path(native).u8string();
    }
    return {text.begin(), text.end()};
}

bool PathExists(const std::string& name) {
    std::error_code ec;
    return PathExists(name, ec);
}

bool PathExists(const std::string& name, std::error_code& ec) { return fs::exists(PathFromUtf8(name), ec); }

bool IsOrdinaryFile(const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(PathFromUtf8(name), ec);
}

bool IsOrdinaryFile(const std::string& name, std::error_code& ec) {
    return fs::is_regular_file(PathFromUtf8(name), ec);
}

bool IsFolder(const std::string& name) {
    std::error_code ec;
    return fs::is_directory(PathFromUtf8(name), ec);
}

bool IsAbsolutePath(const std::string& name) { return PathFromUtf8(name).is_absolute(); }

std::uintmax_t FileSize(const std::string& name, std::error_code& ec) { return fs::file_size(PathFromUtf8(name), ec); }

bool ReadWholeFile(const std::string& name, std::string& bytes) {
    // The largest size_t stands for no limit.
    return ReadFileStart(name, std::numeric_limits<size_t>::max(), bytes);
}

bool ReadFileStart(const std::string& name, size_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::ifstream in = InputFile(name);
    if (!in) return false;
    char chunk[65536];
    // A short read at the end of the file turns the stream false, yet gcount still reports its
    // bytes, so they are appended first. A file of 70000 bytes arrives as 65536 and 4464. Reaching
    // the end sets no bad bit and so counts as success.
    while (bytes.size() < maxBytes && in) {
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, maxBytes - bytes.size())));
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
    }
    return !in.bad();
}

std::ifstream InputFile(const std::string& name, std::ios::openmode mode) {
    return std::ifstream(PathFromUtf8(name), mode);
}

std::ofstream OutputFile(const std::string& name, std::ios::openmode mode) {
    return std::ofstream(PathFromUtf8(name), mode);
}

// Removes a file or an empty folder; a folder with contents sets ec.
bool RemovePath(const std::string& name, std::error_code& ec) { return fs::remove(PathFromUtf8(name), ec); }

void RenamePath(const std::string& from, const std::string& to, std::error_code& ec) {
    fs::rename(PathFromUtf8(from), PathFromUtf8(to), ec);
}

bool MakeFolders(const std::string& name, std::error_code& ec) {
    // Gives false without an error when the folder already exists, so success is to be judged by
    // ec.
    return fs::create_directories(PathFromUtf8(name), ec);
}

std::string ParentFolder(const std::string& name) { return Utf8FromPath(PathFromUtf8(name).parent_path()); }

std::vector<FolderEntry> ListFolder(const std::string& folder, std::error_code& ec) {
    std::vector<FolderEntry> entries;
    // increment(ec) is used because ++ would throw on an error. A folder that cannot be opened
    // yields an empty list with ec set.
    for (fs::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;  // an entry gone since the listing is no ordinary file
        entries.push_back({Utf8FromPath(it->path().filename()), it->is_regular_file(kind)});
    }
    return entries;
}

std::vector<std::string> FilesUnder(const std::string& folder, std::error_code& ec) {
    std::vector<std::string> names;
    const fs::path top = PathFromUtf8(folder);
    fs::recursive_directory_iterator it(top, fs::directory_options::follow_directory_symlink, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // An error here only passes over this entry: continue runs increment, which sets ec anew.
        if (!it->is_regular_file(ec)) continue;
        // Works on the path text alone: under "a", "a/b/c.txt" becomes "b/c.txt".
        std::string name = Utf8FromPath(it->path().lexically_relative(top));
        std::replace(name.begin(), name.end(), '\\', '/');  // "/" between the parts on every host
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace common
