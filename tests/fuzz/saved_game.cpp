// libFuzzer target: any bytes through the saved game reader (LoadSavedGame).
#include <cstdio>
#include <cstdlib>

#include "reader_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzentry::Result r = fuzzentry::SavedGameInput(fuzzentry::FuzzFolder(), data, size);
    if (!r.fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", r.fault.c_str());
        std::abort();
    }
    return 0;
}
