#pragma once

#include "platform/json.h"

namespace tarvex::target
{

// The firmware-update service as the link sees it: whether an update is under
// way (no keep-alive then), and where the update's replies go.
class FirmwareUpdateGate
{
public:
    virtual ~FirmwareUpdateGate() = default;

    virtual bool isBusy() const = 0;
    virtual void handleResponse(const Json& reply) = 0;
};

} // namespace tarvex::target
