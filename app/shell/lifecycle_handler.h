#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_call.h"
#include "channel/method_reply.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <vector>

namespace tarvex::shell
{

// The application's side of the host's "tarvex/lifecycle" channel: when the
// host is about to quit, finish the controller's exit work, then answer so the
// host can end the process.
class LifecycleHandler : public QObject
{
    Q_OBJECT
public:
    using ExitStep = std::function<QCoro::Task<void>()>;

    explicit LifecycleHandler(QObject* parent = nullptr);

    // The handler stays on the messenger after this object goes; calls then
    // get their empty answer at once.
    void install(channel::BinaryMessenger* messenger);

    // Work to finish before the process ends while the controller role is active,
    // run in the order added.
    void addExitStep(ExitStep step);

    void onAppWillTerminate(const channel::MethodCall& call, channel::MethodReply reply);

    // Never throws; does its work at most once.
    QCoro::Task<void> shutdownForAppExit();

private:
    std::vector<ExitStep> m_exitSteps;
    bool m_exitWorkStarted = false;
};

} // namespace tarvex::shell
