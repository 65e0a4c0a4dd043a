#pragma once

#include <QString>

namespace tarvex::target::calibration
{

// What the Doppler phase proposes for the target's DOPPLER setting.
struct DopplerAdjustment {
    double delta = 0.0;
    QString message;
    double meanRadialError = 0.0;
    double newDoppler = 0.0;
};

} // namespace tarvex::target::calibration
