#include "host/allocator_tuning.h"

// Any C library header says which C library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvex::host
{

namespace
{

// A film frame is width x height x 4 bytes (8.3 MB at 1920x1080) and the UI thread allocates and frees
// several of that size for every frame: the painted image, the message carrying it to the host and the
// copy the host keeps. Left to itself glibc maps each such block fresh and unmaps it when freed (or trims
// the heap it came from), so every frame faults tens of megabytes of new zeroed pages in. From the
// heap instead, a block reuses pages that are already there.
//
// Blocks below the threshold come from the heap; 32 MB is the most glibc allows on a 64-bit system and
// also covers a message's buffer, which grows to the next power of two (16 MB for a 1080p frame).
constexpr int kMmapThreshold = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back only past this much: room for the few 1080p frames
// and messages in use at once while a film renders, so that the pages stay between frames. It is the
// most the process keeps unused; a film's end does not leave more behind.
constexpr int kTrimThreshold = 64 * 1024 * 1024;

} // namespace

void keepLargeBuffersInHeap()
{
#if defined(__GLIBC__)
    // Each call fixes its value, which also ends glibc's own adjustment of both after a large free.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

} // namespace tarvex::host
