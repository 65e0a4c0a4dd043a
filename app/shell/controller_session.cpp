#include "shell/controller_session.h"

#include "platform/debug_log.h"
#include "shell/process_state.h"

namespace tarvex::shell
{

QCoro::Task<void> endControllerSession(ControllerTeardown teardown)
{
    if (!controllerActive()) {
        co_return;
    }
    // Held by the frame: the routes it came from may be refilled while it runs.
    if (teardown) {
        try {
            co_await teardown();
        } catch (const std::exception& e) {
            debugLog("ControllerSession", QStringLiteral("teardown failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            debugLog("ControllerSession", QStringLiteral("teardown failed"));
        }
    }
    setControllerActive(false);
}

} // namespace tarvex::shell
