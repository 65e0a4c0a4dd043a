#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tarvex::channel
{

// Called once with the reply bytes; an empty reply means "no handler" (not implemented).
using BinaryReply = std::function<void(const QByteArray& reply)>;
// Handles one message on a channel; must call reply exactly once, now or later. The message is the
// handler's own, so that what it decodes may keep the message's memory instead of copying it.
using BinaryMessageHandler = std::function<void(QByteArray message, BinaryReply reply)>;

// One side of the host <-> application link. Messages sent on one side reach the
// handler of the same channel name on the other side, on the event loop, never
// re-entrantly from inside send().
class BinaryMessenger
{
public:
    virtual ~BinaryMessenger() = default;
    virtual void send(const QString& channel, const QByteArray& message, BinaryReply onReply) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const QString& channel, BinaryMessageHandler handler) = 0;
};

} // namespace tarvex::channel
