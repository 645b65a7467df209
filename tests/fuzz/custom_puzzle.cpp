// libFuzzer target: any bytes through the custom puzzle reader (LoadCustomPuzzle).
#include <cstdio>
#include <cstdlib>

#include "reader_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzentry::Result r = fuzzentry::CustomPuzzleInput(fuzzentry::FuzzFolder(), data, size);
    if (!r.fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", r.fault.c_str());
        std::abort();
    }
    return 0;
}
