// libFuzzer target: any bytes through the custom puzzle reader (LoadCustomPuzzle).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "reader_entries.h"

namespace {

std::string gFolder;

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
}

const std::string& Folder() {
    if (gFolder.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tavimo-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        gFolder = tmpl;
        std::atexit(RemoveFolder);
        fuzzentry::PrepareFolder(gFolder);
    }
    return gFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzentry::Result r = fuzzentry::CustomPuzzleInput(Folder(), data, size);
    if (!r.fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", r.fault.c_str());
        std::abort();
    }
    return 0;
}
