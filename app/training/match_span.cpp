#include "training/match_span.h"

#include <algorithm>
#include <optional>

namespace tarvex::training
{

std::chrono::milliseconds matchSpan(const QList<Series>& series, std::chrono::milliseconds stored)
{
    std::optional<qint64> earliest;
    std::optional<qint64> latest;
    for (const Series& one : series) {
        for (const Shot& shot : one.shots) {
            // A shot without a time (an imported one, say) says nothing of how long the match ran;
            // taken as the epoch it stretched the span over decades.
            if (!shot.timestamp.isValid()) {
                continue;
            }
            const qint64 at = shot.timestamp.toMSecsSinceEpoch();
            earliest = earliest ? std::min(*earliest, at) : at;
            latest = latest ? std::max(*latest, at) : at;
        }
    }
    if (!earliest) {
        return stored;
    }
    return std::chrono::milliseconds(*latest - *earliest);
}

} // namespace tarvex::training
