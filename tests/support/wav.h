// Builds WAV file images in memory for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testwav {

inline void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// One chunk: id, size (the body's, unless given), body, and the pad byte of an odd body.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t declared = -1) {
    std::string s = id;
    Put32(s, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
    s += body;
    if (body.size() % 2) s += '\0';
    return s;
}

// A "fmt " chunk body.
inline std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string s;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Put16(s, tag);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * align);
    Put16(s, align);
    Put16(s, bits);
    return s;
}

// A WAVE_FORMAT_EXTENSIBLE format chunk whose sub-format is PCM.
inline std::string ExtensibleFmt(uint16_t channels, uint32_t rate) {
    std::string fmt = Fmt(0xFFFE, channels, rate, 16);
    Put16(fmt, 22);                        // cbSize
    Put16(fmt, 16);                        // valid bits
    Put32(fmt, channels == 2 ? 3 : 4);     // channel mask
    Put16(fmt, 1);                         // sub-format: PCM
    fmt += std::string(14, '\x01');        // rest of the GUID
    return fmt;
}

inline std::string Samples(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
    return s;
}

// RIFF/WAVE around the given chunks.
inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// A plain 16-bit PCM file; samples are interleaved when stereo.
inline std::string Pcm16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return Riff(Chunk("fmt ", Fmt(1, channels, rate, 16)) + Chunk("data", Samples(samples)));
}

}  // namespace testwav
