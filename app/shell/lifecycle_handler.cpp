/*
 * Runs registered asynchronous steps when the host announces termination and delays the reply
 * until they end. install() routes channel calls to onAppWillTerminate(), which starts a coroutine
 * that awaits shutdownForAppExit() and then answers. Steps must be added before that begins, as
 * the run works from a copied list.
 */
#include "shell/lifecycle_handler.h"

#include "channel/host_interface.h"
#include "channel/method_channel.h"
#include "platform/debug_log.h"
#include "shell/process_state.h"

#include <QPointer>
#include <exception>

namespace tarvex::shell
{

namespace
{

const QString kAppWillTerminate = QStringLiteral("appWillTerminate");

// Both parameters are taken by value, so the coroutine frame keeps the reply alive across
// suspension. After the await only the reply is used, so the handler may be gone by then.
QCoro::Task<void> answerAfterShutdown(QPointer<LifecycleHandler> handler, channel::MethodReply reply)
{
    if (handler) {
        co_await handler->shutdownForAppExit();
    }
    reply.success();
}

} // namespace

LifecycleHandler::LifecycleHandler(QObject* parent)
    : QObject(parent)
{
}

void LifecycleHandler::install(channel::BinaryMessenger* messenger)
{
    channel::MethodChannel(QString::fromLatin1(channel::kLifecycleChannel), messenger)
        .setMethodCallHandler([handler = QPointer<LifecycleHandler>(this)](
                                  const channel::MethodCall& call, channel::MethodReply reply) {
            if (!handler) {
                reply.success();
                return;
            }
            handler->onAppWillTerminate(call, std::move(reply));
        });
}

void LifecycleHandler::addExitStep(ExitStep step)
{
    if (step) {
        m_exitSteps.push_back(std::move(step));
    }
}

void LifecycleHandler::onAppWillTerminate(const channel::MethodCall& call, channel::MethodReply reply)
{
    if (call.method != kAppWillTerminate) {
        reply.success();
        return;
    }
    answerAfterShutdown(this, std::move(reply));
}

QCoro::Task<void> LifecycleHandler::shutdownForAppExit()
{
    if (!controllerActive() || m_exitWorkStarted) {
        co_return;
    }
    // Set before the first await, so a call arriving while steps run cannot start them twice.
    m_exitWorkStarted = true;
    // A copy: this object may go away while a step runs.
    const std::vector<ExitStep> steps = m_exitSteps;
    for (const ExitStep& step : steps) {
        // Exceptions are caught per step, so one failure does not keep the later steps from
        // running.
        try {
            co_await step();
        } catch (const std::exception& e) {
            debugLog("LifecycleHandler", QStringLiteral("exit step failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            debugLog("LifecycleHandler", QStringLiteral("exit step failed"));
        }
    }
}

} // namespace tarvex::shell

#include "moc_lifecycle_handler.cpp"
