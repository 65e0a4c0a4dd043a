/*
 * Counts a session's shots by walking its series, and calls the session empty when the counted
 * ones come to zero.
 */
#include "training/session_shot_counts.h"

namespace tarvex::training
{

int storedShotCount(const Session& session)
{
    qsizetype count = 0;
    for (const Series& series : session.series) {
        count += series.shots.size() + series.sightingShots.size();
    }
    return static_cast<int>(count);
}

int countedShotCount(const Session& session)
{
    qsizetype count = 0;
    for (const Series& series : session.series) {
        count += series.shots.size();
        // With 10 match shots and 5 sighters the result is 15 when the flag is set and 10
        // otherwise.
        if (session.includedSightingTime) {
            count += series.sightingShots.size();
        }
    }
    return static_cast<int>(count);
}

bool isEmptySession(const Session& session)
{
    return countedShotCount(session) == 0;
}

} // namespace tarvex::training
