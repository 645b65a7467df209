// libFuzzer target: any bytes as the settings store (LoadSettings, SaveSettings).
#include <cstdio>
#include <cstdlib>

#include "format_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzformats::Result r = fuzzformats::SettingsInput(fuzzformats::FuzzFolder(), data, size);
    if (!r.fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", r.fault.c_str());
        std::abort();
    }
    return 0;
}
