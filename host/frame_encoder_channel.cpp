#include "host/frame_encoder_channel.h"

#include "channel/host_interface.h"
#include "channel/method_channel.h"

namespace tarvex::host
{

void FrameEncoderChannel::registerOn(channel::BinaryMessenger* messenger)
{
    // The encoder's methods are not available yet: every call says so.
    channel::MethodChannel(QString::fromLatin1(channel::kFrameEncoderChannel), messenger)
        .setMethodCallHandler(
            [](const channel::MethodCall&, channel::MethodReply reply) { reply.notImplemented(); });
}

} // namespace tarvex::host
