#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tarvex::range
{

// What a sync of the relay's lanes with their targets' Black Boxes found, lane by lane: the shots
// each lane took back, and the lanes whose target gave no answer to the count check (no reply, a
// time-out, a refusal, the link lost during the check). A lane that failed is not known to be in
// sync, so nothing built on this may call the range in sync while one is listed.
struct LaneSyncResult {
    // Lane to shots recovered; only lanes that took some.
    QMap<int, int> recovered;
    // Lanes whose target answered the count check, whatever the answer.
    QList<int> answeredLanes;
    // Lanes whose check got no answer, in the order they were checked.
    QList<int> failedLanes;

    int totalRecovered() const;
    bool anyFailed() const { return !failedLanes.isEmpty(); }
    // Every lane that was checked failed.
    bool allFailed() const { return anyFailed() && answeredLanes.isEmpty(); }
    // Nothing was missing and every checked lane answered.
    bool inSync() const { return !anyFailed() && totalRecovered() == 0; }

    // "Lane 3: sync failed" or "Lanes 2, 5: sync failed"; empty when none failed.
    QString failedLanesText() const;
    // What the officer is told after a manual sync: "All lanes in sync", "Recovered <n> shots", or,
    // when a lane failed, its failure after what was recovered ("Recovered 2 shots — Lane 3: sync failed").
    QString summaryText() const;
};

} // namespace tarvex::range
