#pragma once

#include <QtGlobal>

namespace tarvex::biometrics
{

// How much of a recording the band could read: snapshots taken, those without a readable signal, and
// the time they span.
struct SignalCoverage {
    int snapshots = 0;
    int unreadable = 0;
    qint64 spanMs = 0;

    double unreadableShare() const { return snapshots > 0 ? double(unreadable) / double(snapshots) : 0.0; }
};

} // namespace tarvex::biometrics
