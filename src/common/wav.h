// The one WAV reader and writer: the game's sounds and the archive builder (tools/makepak)
// read recordings through it, so a file one accepts the other plays, and the builder writes
// the plain header the game skips. Header only and standard library only, so the builder
// does not pull in the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wav {

// 16-bit PCM samples inside the file's bytes: interleaved, little-endian, whole frames.
struct Pcm16 {
    uint16_t channels = 1;        // 1 or 2
    uint32_t sampleRate = 22050;  // 1..kMaxRate
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
};

constexpr uint32_t kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
    PutLe16(p, static_cast<uint16_t>(v));
    PutLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

// The plain header: RIFF, a 16-byte PCM format chunk, then the data chunk's head. The game
// skips exactly this much of an archive entry.
constexpr size_t kPlainHeaderSize = 44;

// Writes the plain header of a file of 16-bit PCM whose data chunk holds dataBytes bytes.
inline void PutPlainHeader(uint8_t* p, uint16_t channels, uint32_t rate, uint32_t dataBytes) {
    std::memcpy(p, "RIFF", 4);
    PutLe32(p + 4, 36 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    PutLe32(p + 16, 16);
    PutLe16(p + 20, kFormatPcm);
    PutLe16(p + 22, channels);
    PutLe32(p + 24, rate);
    PutLe32(p + 28, rate * channels * 2u);
    PutLe16(p + 32, static_cast<uint16_t>(channels * 2u));
    PutLe16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    PutLe32(p + 40, dataBytes);
}

// A whole file with the plain header: the samples (interleaved, little-endian), then
// `padding` zero bytes, counted in the data chunk so the file stays a valid WAV.
inline std::vector<uint8_t> Plain(uint16_t channels, uint32_t rate, const uint8_t* samples, size_t bytes,
                                  uint32_t padding = 0) {
    std::vector<uint8_t> w(kPlainHeaderSize + bytes + padding, 0);
    PutPlainHeader(w.data(), channels, rate, static_cast<uint32_t>(bytes + padding));
    if (bytes) std::memcpy(w.data() + kPlainHeaderSize, samples, bytes);
    return w;
}

// Reads a RIFF WAVE file of 16-bit PCM (plain, or extensible with the PCM sub-format),
// mono or stereo. Chunks may come in any order, with any others among them; a chunk after
// the format and the data that is cut short is ignored, the format or the data cut short is
// an error. On failure error says why (without the file's name).
inline bool Parse(const uint8_t* bytes, size_t size, Pcm16& out, std::string& error) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* id = bytes + pos;
        const uint32_t chunkSize = Le32(bytes + pos + 4);
        const size_t body = pos + 8;
        const bool cut = chunkSize > size - body;
        const bool isFmt = std::memcmp(id, "fmt ", 4) == 0 && !fmt;
        const bool isData = std::memcmp(id, "data", 4) == 0 && !data;
        if (cut && (isFmt || isData)) {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(id), 4) +
                    "\" runs past the end of the file";
            return false;
        }
        if (isFmt) {
            fmt = bytes + body;
            fmtSize = chunkSize;
        } else if (isData) {
            data = bytes + body;
            dataSize = chunkSize;
        }
        if (cut) break;  // a trailing chunk cut short: nothing more to find
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!fmt || fmtSize < 16) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    uint16_t tag = Le16(fmt);
    if (tag == kFormatExtensible && fmtSize >= 40) tag = Le16(fmt + 24);  // the sub-format
    const uint16_t channels = Le16(fmt + 2);
    const uint32_t rate = Le32(fmt + 4);
    const uint16_t align = Le16(fmt + 12);
    const uint16_t bits = Le16(fmt + 14);
    if (tag != kFormatPcm || bits != 16) {
        error = "not 16-bit PCM (format " + std::to_string(tag) + ", " + std::to_string(bits) +
                " bits per sample)";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels (only mono and stereo are played)";
        return false;
    }
    if (rate == 0 || rate > kMaxRate) {
        error = "sample rate " + std::to_string(rate);
        return false;
    }
    if (align != channels * 2u) {
        error = "block alignment " + std::to_string(align) + " for " + std::to_string(channels) + " channels";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.data = data;
    out.bytes = dataSize - dataSize % align;
    return true;
}

}  // namespace wav
