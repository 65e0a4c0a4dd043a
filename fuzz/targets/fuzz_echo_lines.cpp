/*
 * Builds a libFuzzer target that runs echoLines on every input.
 */
#include "fuzz_driver.h"

TARVEX_FUZZ_TARGET(tarvex::fuzz::echoLines)
