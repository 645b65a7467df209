// makepak [--as-is] FOLDER OUTPUT: packs every .wav file under FOLDER into the sound archive
// OUTPUT. Entry names are the paths under FOLDER with "/" ("numbers/title.wav"). Every
// recording must be 16-bit PCM, mono or stereo; it is stored with a canonical 44-byte header
// and a tail of silence that the player drops, or, with --as-is, as the file is (an archive
// standing for a folder of loose recordings).
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "audio/pak_format.h"
#include "common/atomic_file.h"
#include "common/program_arguments.h"

int main(int argc, char** argv) {
    std::vector<std::string> args = common::ProgramArguments(argc, argv);
    const bool asIs = args.size() > 1 && args[1] == "--as-is";
    if (asIs) args.erase(args.begin() + 1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makepak [--as-is] FOLDER OUTPUT\n"
                             "Packs every .wav file under FOLDER (16-bit PCM, mono or stereo) into "
                             "the sound archive OUTPUT; --as-is keeps each file byte for byte.\n");
        return 2;
    }
    std::vector<uint8_t> archive;
    std::string error;
    std::vector<std::string> warnings;
    const bool packed = pakfmt::PackFolder(args[1], archive, error, &warnings, asIs);
    for (const std::string& w : warnings) std::fprintf(stderr, "makepak: warning: %s\n", w.c_str());
    if (!packed) {
        std::fprintf(stderr, "makepak: %s\n", error.c_str());
        return 1;
    }
    // A failed run never leaves half an archive.
    const std::string bytes(archive.begin(), archive.end());
    if (common::WriteWholeFile(args[2], bytes, true, error, 0644) != common::WriteResult::Written) {
        std::fprintf(stderr, "makepak: %s: %s\n", args[2].c_str(), error.c_str());
        return 1;
    }
    const pakfmt::Header h = pakfmt::DecodeHeader(archive.data());
    std::printf("makepak: %d entries, %zu bytes -> %s\n", h.directorySize / pakfmt::kEntrySize,
                archive.size(), args[2].c_str());
    return 0;
}
