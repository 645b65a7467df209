// makepak FOLDER OUTPUT: packs every .wav file under FOLDER into the sound archive OUTPUT.
// Entry names are the paths under FOLDER with "/" ("numbers/title.wav"). Every recording
// must be 16-bit PCM, mono or stereo; it is stored with a canonical 44-byte header and a
// tail of silence that the player drops.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/pak_format.h"

namespace fs = std::filesystem;

namespace {

bool WriteFileAtomically(const fs::path& target, const std::vector<uint8_t>& bytes, std::string& error) {
    // Write beside the target and rename, so a failed run never leaves half an archive.
    const fs::path temp = target.string() + ".tmp";
    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (!f) {
        error = temp.string() + ": cannot be created";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(temp, ec);
        error = temp.string() + ": write failed";
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makepak FOLDER OUTPUT\n"
                             "Packs every .wav file under FOLDER (16-bit PCM, mono or stereo) into "
                             "the sound archive OUTPUT.\n");
        return 2;
    }
    std::vector<uint8_t> archive;
    std::string error;
    std::vector<std::string> warnings;
    const bool packed = pakfmt::PackFolder(argv[1], archive, error, &warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "makepak: warning: %s\n", w.c_str());
    if (!packed) {
        std::fprintf(stderr, "makepak: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFileAtomically(argv[2], archive, error)) {
        std::fprintf(stderr, "makepak: %s\n", error.c_str());
        return 1;
    }
    const pakfmt::Header h = pakfmt::DecodeHeader(archive.data());
    std::printf("makepak: %d entries, %zu bytes -> %s\n", h.directorySize / pakfmt::kEntrySize,
                archive.size(), argv[2]);
    return 0;
}
