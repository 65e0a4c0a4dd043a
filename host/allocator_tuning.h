#pragma once

namespace tarvex::host
{

// Keeps buffers of a few megabytes, such as a film's frames, in the process's heap when they are freed
// instead of handing their pages back to the kernel. Called first thing in main, before any thread starts.
void keepLargeBuffersInHeap();

} // namespace tarvex::host
