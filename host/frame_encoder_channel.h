#pragma once

#include "channel/binary_messenger.h"

namespace tarvex::host
{

// The host's handler of "tarvex/frame_encoder", the application's film writer.
class FrameEncoderChannel
{
public:
    void registerOn(channel::BinaryMessenger* messenger);
};

} // namespace tarvex::host
