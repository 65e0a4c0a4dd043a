#pragma once

#include "channel/binary_messenger.h"

#include <memory>

namespace tarvex::host
{

class FrameEncoder;

// The host's handler of "tarvex/frame_encoder", the application's film writer: start, addFrame,
// finish and cancel, checked here and carried out in order on the encoder thread.
class FrameEncoderChannel
{
public:
    FrameEncoderChannel();
    ~FrameEncoderChannel();

    void registerOn(channel::BinaryMessenger* messenger);
    // Cancels a film in progress, deleting its file, and ends the encoder thread.
    void shutdown();

private:
    std::unique_ptr<FrameEncoder> m_encoder;
};

} // namespace tarvex::host
