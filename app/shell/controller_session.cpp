#include "shell/controller_session.h"

#include "platform/debug_log.h"
#include "shell/process_state.h"

namespace tarvex::shell
{

namespace
{

ControllerTeardown& teardownSlot()
{
    static ControllerTeardown teardown;
    return teardown;
}

} // namespace

void setControllerTeardown(ControllerTeardown teardown)
{
    teardownSlot() = std::move(teardown);
}

QCoro::Task<void> endControllerSession()
{
    if (!controllerActive()) {
        co_return;
    }
    // A copy: the teardown may replace the slot while it runs.
    const ControllerTeardown teardown = teardownSlot();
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
