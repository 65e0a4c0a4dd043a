#pragma once

#include "entries/fuzz_entries.h"

#include <cstddef>
#include <cstdint>

namespace tarvex::fuzz
{

// Once per fuzzing process: a private home for the log files, quiet debug
// output and the application object the entries need.
void initialiseFuzzing(int* argc, char*** argv);
// One input; a broken promise is printed and ends the process like a crash.
int runFuzzInput(Entry entry, const std::uint8_t* data, std::size_t size);

} // namespace tarvex::fuzz

#define TARVEX_FUZZ_TARGET(entry)                                                                             \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)                                              \
    {                                                                                                         \
        tarvex::fuzz::initialiseFuzzing(argc, argv);                                                          \
        return 0;                                                                                             \
    }                                                                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                         \
    {                                                                                                         \
        return tarvex::fuzz::runFuzzInput(&(entry), data, size);                                              \
    }
