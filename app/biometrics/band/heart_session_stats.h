#pragma once

namespace tarvex::biometrics
{

// Heart-rate statistics of the session, with RMSSD as the variability figure.
struct HeartSessionStats {
    int readings = 0;
    double avgBpm = 0.0;
    double minBpm = 0.0;
    double maxBpm = 0.0;
    double hrvMs = 0.0;
    bool hrvReady = false;

    bool operator==(const HeartSessionStats&) const = default;
};

} // namespace tarvex::biometrics
