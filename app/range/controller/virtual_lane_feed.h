#pragma once

#include "training/shot.h"

#include <QString>

#include <functional>

namespace tarvex::range
{

class LaneManager;

// One shot of a simulated shooter.
struct GhostShot {
    int shotNumber = 1;
    double decimalScore = 0.0;
    bool isInnerTen = false;
    double x = 0.0;
    double y = 0.0;
};

// The shot as a lane holds it: scored from its position by the air pistol
// rules (event code exactly "AP", or any code but "AR") or the air rifle rules
// ("AR"); the simulated score stands when the position scores a lower ring.
training::Shot ghostShotToShot(const GhostShot& ghost, const QString& eventCode);

// The shot road of a simulation's virtual lanes: each simulated shot becomes a
// match shot of its lane and plays a shot sound for the event code. Nothing
// happens once it is disposed.
class VirtualLaneFeed
{
public:
    using ShotSound = std::function<void(const QString& eventCode)>;

    VirtualLaneFeed(LaneManager& lanes, QString eventCode, ShotSound shotSound = {});

    void ghostShotHandler(int lane, const GhostShot& ghost);
    void dispose() { m_disposed = true; }
    bool isDisposed() const { return m_disposed; }

private:
    LaneManager& m_lanes;
    QString m_eventCode;
    ShotSound m_shotSound;
    bool m_disposed = false;
};

} // namespace tarvex::range
