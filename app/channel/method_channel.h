#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_call.h"
#include "channel/method_reply.h"
#include "channel/method_result.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace tarvex::channel
{

using MethodCallHandler = std::function<void(const MethodCall& call, MethodReply reply)>;
using MethodResultCallback = std::function<void(const MethodResult& result)>;

// A named method channel over a messenger with the standard method encoding. It
// is a light handle: copies address the same channel, and an installed handler
// stays on the messenger when the handle goes away.
class MethodChannel
{
public:
    MethodChannel(const QString& name, BinaryMessenger* messenger);

    const QString& name() const { return m_name; }

    // onResult runs once, later on the event loop: with the answer, with
    // notImplemented when nobody handles the call, or with an error "bad_reply"
    // when the answer cannot be read.
    void invokeMethod(
        const QString& method, const Value& arguments = Value(), MethodResultCallback onResult = {}) const;
    // Goes on with the answer, inside the callback that brings it. A call the messenger drops
    // unanswered (its peer shut down, the link went away) ends with the error "no_reply" at once,
    // inside that drop, also when no further pass of the event loop follows.
    QCoro::Task<MethodResult> invokeMethodAsync(QString method, Value arguments = Value()) const;
    // As invokeMethodAsync, for a call the caller encoded itself with the standard method codec. The
    // message moves on to the handler; a caller that keeps no copy leaves the handler the only one.
    QCoro::Task<MethodResult> invokeEncodedAsync(QByteArray message) const;

    // An empty handler removes the channel's handler. A call that cannot be read
    // is answered with the error "bad_message"; a handler that throws before it
    // answers gives the error "error" with the exception's text.
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    void send(QByteArray message, MethodResultCallback onResult) const;

    QString m_name;
    BinaryMessenger* m_messenger = nullptr;
};

} // namespace tarvex::channel
