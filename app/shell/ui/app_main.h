#pragma once

#include "channel/host_interface.h"

namespace tarvex::shell {

// The library's main: prepares the process, runs the boot gate and the
// registry, then shows the root view inside the host's content area.
void startApplication(const channel::HostInterface& host);

}  // namespace tarvex::shell
