#pragma once

#include <QString>

namespace tarvex::biometrics
{

// One focus update of the EEG chain, every value in percent of the total band energy.
struct FocusMetrics {
    double focus = 0.0;
    double distraction = 0.0;
    double delta = 0.0;
    double theta = 0.0;
    double alpha = 0.0;
    double beta = 0.0;
    double gamma = 0.0;

    QString toString() const;
    bool operator==(const FocusMetrics&) const = default;
};

// Running statistics since the last focus-session reset.
struct FocusSessionMetrics {
    double high = 0.0;
    double low = 100.0;
    double avg = 0.0;
    double stability = 0.0;
    int highFocusSeconds = 0;
    int blinks = 0;
    int durationSeconds = 0;

    QString toString() const;
    bool operator==(const FocusSessionMetrics&) const = default;
};

} // namespace tarvex::biometrics
