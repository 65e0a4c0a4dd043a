#pragma once

#include "channel/binary_messenger.h"

class QWidget;

namespace tarvex::channel
{

// What the host hands the application library at start: where to draw and the
// messenger over which both host channels ("tarvex/lifecycle" host -> app,
// "tarvex/frame_encoder" app -> host) run.
struct HostInterface {
    int version = 1;
    QWidget* contentArea = nullptr;
    BinaryMessenger* messenger = nullptr;
};

// The library's one exported entry point, resolved by the host with QLibrary.
inline constexpr const char* kEntryPointSymbol = "tarvex_app_start";
using EntryPoint = int (*)(const HostInterface* host);

inline constexpr const char* kLifecycleChannel = "tarvex/lifecycle";
inline constexpr const char* kFrameEncoderChannel = "tarvex/frame_encoder";

} // namespace tarvex::channel
