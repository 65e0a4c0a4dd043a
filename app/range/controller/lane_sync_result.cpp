/*
 * Turns the per-lane outcome of a sync into one line of text, built from the recovered total and
 * the list of failed lanes.
 */
#include "range/controller/lane_sync_result.h"

#include <QStringList>

namespace tarvex::range
{

int LaneSyncResult::totalRecovered() const
{
    int total = 0;
    for (int count : recovered) {
        // A negative count adds nothing: counts of 3 and -1 total 3, not 2.
        total += count > 0 ? count : 0;
    }
    return total;
}

QString LaneSyncResult::failedLanesText() const
{
    if (failedLanes.isEmpty()) {
        return {};
    }
    QStringList numbers;
    for (int lane : failedLanes) {
        numbers.append(QString::number(lane));
    }
    const QString lanes = failedLanes.size() == 1 ? QStringLiteral("Lane ") : QStringLiteral("Lanes ");
    return lanes + numbers.join(QStringLiteral(", ")) + QStringLiteral(": sync failed");
}

QString LaneSyncResult::summaryText() const
{
    const int total = totalRecovered();
    if (!anyFailed()) {
        return total < 1 ? QStringLiteral("All lanes in sync")
                         : QStringLiteral("Recovered %1 shots").arg(total);
    }
    // With nothing recovered the failure stands alone, as in "Lane 3: sync failed".
    if (total < 1) {
        return failedLanesText();
    }
    return QStringLiteral("Recovered %1 shots — %2").arg(total).arg(failedLanesText());
}

} // namespace tarvex::range
