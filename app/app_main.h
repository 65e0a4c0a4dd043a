#pragma once

#include "channel/host_interface.h"

#include <QCoroTask>

namespace tarvex {

namespace shell {
class AppRoot;
}

// The library's main: prepares the process, runs the boot gate and the
// registry, then shows the root view inside the host's content area. It is
// started, not awaited.
void startApplication(const channel::HostInterface& host);

// The same sequence as a task, completing with the root view once it is shown
// (null when a start-up step failed and an error page is shown instead).
QCoro::Task<shell::AppRoot*> runApplication(channel::HostInterface host);

}  // namespace tarvex
