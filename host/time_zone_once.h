#pragma once

namespace tarvex::host
{

// Has the C library read the system's time zone once, not again before every local date and time.
// Called first thing in main, before any thread starts, since it sets an environment variable.
void readSystemTimeZoneOnce();

} // namespace tarvex::host
