#pragma once

#include "competition/finals/finals_records.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::finals
{

// The practice finals home's competition id: its finals are training and never go to the cloud.
inline constexpr const char* kPracticeFinalsCompetitionId = "practice_finals";

// What the payload needs of the competition that owns the final.
struct LivePayloadCompetition {
    QString name;
    bool useDecimalScoringForAR = false;
};

// "AR 10m" for "airRifle10m", the weapon text itself for an event type without a label; none for a
// text that names no event type.
std::optional<QString> finalsWeaponLabel(const QString& weapon);

// Per lane the cloud rows of the finalist's shoot-off shots, in the order given; jury-flagged shots and
// shots of finalists not given are left out.
QHash<int, QList<Json>> shootOffRowsByLane(
    const QList<FinalsShot>& shots, const QHash<QString, FinalsEntry>& finalistsById);

// The board rebuilt from the final's stored engine state (session form or bare), with a hold of 6 s;
// none without a snapshot. An unreadable one is logged and gives none.
std::optional<Json> liveBoardFromSnapshot(
    const Final& final, const QString& competitionName, const QHash<int, QList<Json>>& shootOffsByLane);

// The final's cloud document.
Json buildFinalsLivePayload(const LivePayloadCompetition& competition, const Final& final,
    const QList<FinalsEntry>& finalists, qint64 updatedAtMs, const QList<FinalsShot>& shootOffShots = {});

} // namespace tarvex::finals
