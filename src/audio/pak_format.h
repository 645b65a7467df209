// The layout of the sound archive themes.des, shared by the game's reader (modPAK) and the
// archive builder (tools/makepak); the recordings inside are read and written by common/wav.h.
// Header only and standard library only, so the builder does not pull in the game.
//
// File: a 12-byte header (reserved, directory offset, directory size), a directory of
// 64-byte records (56-byte name, offset, length), then the entries' data. Every integer is
// 32-bit signed little-endian. Each entry is a WAV file with a 44-byte header; the player
// skips the header and drops the last 200 bytes (156 for announcements), so the builder
// appends 200 bytes of silence to every recording to keep its end audible.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/wav.h"

namespace pakfmt {

constexpr int kHeaderSize = 12;
constexpr int kEntrySize = 64;
constexpr int kNameSize = 56;
constexpr int kMaxEntries = 4097;
constexpr int kWavHeaderSize = static_cast<int>(wav::kPlainHeaderSize);
// Bytes the player leaves out of an entry: the header plus the unplayed tail.
constexpr int kPlayOverhead = 244;
constexpr int kAnnounceOverhead = 200;
// Silence the builder appends so the dropped tail holds nothing of the recording.
constexpr int kTailPadding = kPlayOverhead - kWavHeaderSize;
constexpr char kReserved[4] = {'T', 'P', 'A', 'K'};

inline int32_t ReadLE32(const uint8_t* p) { return static_cast<int32_t>(wav::Le32(p)); }
inline void WriteLE32(uint8_t* p, int32_t v) { wav::PutLe32(p, static_cast<uint32_t>(v)); }

struct Header {
    int32_t directoryOffset = 0;
    int32_t directorySize = 0;
};

inline Header DecodeHeader(const uint8_t* p) {
    return Header{ReadLE32(p + 4), ReadLE32(p + 8)};
}
inline void EncodeHeader(uint8_t* p, const Header& h) {
    std::memcpy(p, kReserved, 4);
    WriteLE32(p + 4, h.directoryOffset);
    WriteLE32(p + 8, h.directorySize);
}

struct Entry {
    std::string name;  // cleaned: the bytes before the first NUL, spaces trimmed
    int32_t offset = 0;
    int32_t length = 0;
};

// The name as the reader sees it: up to the first NUL (or all 56 bytes), without leading
// and trailing spaces.
inline std::string CleanName(const uint8_t* raw) {
    size_t n = 0;
    while (n < static_cast<size_t>(kNameSize) && raw[n] != 0) ++n;
    size_t b = 0, e = n;
    while (b < e && raw[b] == ' ') ++b;
    while (e > b && raw[e - 1] == ' ') --e;
    return std::string(reinterpret_cast<const char*>(raw) + b, e - b);
}

inline Entry DecodeEntry(const uint8_t* p) {
    return Entry{CleanName(p), ReadLE32(p + kNameSize), ReadLE32(p + kNameSize + 4)};
}
// The name is written as given (at most 56 bytes, NUL-padded).
inline void EncodeEntry(uint8_t* p, const std::string& name, int32_t offset, int32_t length) {
    std::memset(p, 0, kNameSize);
    std::memcpy(p, name.data(), std::min(name.size(), static_cast<size_t>(kNameSize)));
    WriteLE32(p + kNameSize, offset);
    WriteLE32(p + kNameSize + 4, length);
}

// ---- archive ------------------------------------------------------------------------

struct Item {
    std::string name;
    std::vector<uint8_t> payload;
};

// Lays out an archive: header, directory (in the items' order), then the payloads. False
// with error for a name the reader could not find (empty, longer than 56 bytes, holding a
// NUL or spaces at either end), more entries than the reader holds, or an archive past
// the 32-bit offsets.
inline bool BuildPak(const std::vector<Item>& items, std::vector<uint8_t>& out, std::string& error) {
    if (items.size() > static_cast<size_t>(kMaxEntries)) {
        error = std::to_string(items.size()) + " entries; an archive holds at most " +
                std::to_string(kMaxEntries);
        return false;
    }
    uint64_t total = kHeaderSize + static_cast<uint64_t>(items.size()) * kEntrySize;
    for (const Item& it : items) {
        if (it.name.empty() || it.name.size() > static_cast<size_t>(kNameSize)) {
            error = "entry name \"" + it.name + "\" must be 1 to " + std::to_string(kNameSize) +
                    " bytes long";
            return false;
        }
        if (it.name.find('\0') != std::string::npos || it.name.front() == ' ' ||
            it.name.back() == ' ') {
            error = "entry name \"" + it.name + "\" has a NUL or spaces at its ends";
            return false;
        }
        total += it.payload.size();
    }
    if (total > static_cast<uint64_t>(INT32_MAX)) {
        error = "archive of " + std::to_string(total) + " bytes is past the 2 GiB limit";
        return false;
    }
    out.assign(static_cast<size_t>(total), 0);
    const int32_t dirSize = static_cast<int32_t>(items.size()) * kEntrySize;
    EncodeHeader(out.data(), Header{kHeaderSize, dirSize});
    size_t offset = kHeaderSize + static_cast<size_t>(dirSize);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        EncodeEntry(out.data() + kHeaderSize + i * kEntrySize, it.name, static_cast<int32_t>(offset),
                    static_cast<int32_t>(it.payload.size()));
        std::copy(it.payload.begin(), it.payload.end(), out.begin() + static_cast<ptrdiff_t>(offset));
        offset += it.payload.size();
    }
    return true;
}

// The archive of every .wav file under folder (the extension in any case): entry name = the
// path under the folder with "/", entries in name order, each recording rewritten with the
// canonical header and the silent tail. False with error naming the file at fault.
// Recordings not at the game's 22050 Hz are packed but noted in warnings (the game plays
// every entry at the rate its caller names, so they would sound at the wrong pitch).
// With asIs, each file is stored byte for byte instead (the loose recordings' archives,
// read whole like the files they stand for).
inline bool PackFolder(const std::string& folder, std::vector<uint8_t>& out, std::string& error,
                       std::vector<std::string>* warnings = nullptr, bool asIs = false) {
    if (!common::IsFolder(folder)) {
        error = folder + ": not a folder";
        return false;
    }
    std::error_code ec;
    std::vector<std::string> files;
    for (std::string& name : common::FilesUnder(folder, ec)) {
        if (name.size() < 5 || name[name.size() - 5] == '/') continue;  // ".wav" alone is no extension
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".wav") files.push_back(std::move(name));
    }
    if (ec) {
        error = folder + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    std::vector<Item> items;
    for (const std::string& name : files) {
        const std::string path = folder + "/" + name;
        std::string read;
        if (!common::ReadWholeFile(path, read)) {
            error = path + ": cannot be read";
            return false;
        }
        std::vector<uint8_t> bytes(read.begin(), read.end());
        wav::Pcm16 pcm;
        std::string why;
        if (!wav::Parse(bytes.data(), bytes.size(), pcm, why)) {
            error = path + ": " + why;
            return false;
        }
        for (const Item& earlier : items) {
            if (std::equal(earlier.name.begin(), earlier.name.end(), name.begin(), name.end(),
                           [](unsigned char a, unsigned char b) {
                               return std::toupper(a) == std::toupper(b);
                           })) {
                error = path + ": its name differs from \"" + earlier.name +
                        "\" only in letter case; the game could never find it";
                return false;
            }
        }
        if (pcm.sampleRate != 22050 && warnings)
            warnings->push_back(path + ": " + std::to_string(pcm.sampleRate) +
                                " Hz; the game plays it at 22050 Hz");
        items.push_back(Item{name, asIs ? std::move(bytes)
                                        : wav::Plain(pcm.channels, pcm.sampleRate, pcm.data, pcm.bytes, kTailPadding)});
    }
    return BuildPak(items, out, error);
}

}  // namespace pakfmt
