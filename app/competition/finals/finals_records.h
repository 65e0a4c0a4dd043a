#pragma once

#include "competition/finals/finals_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::finals
{

// The three records of a final. Their maps are the table rows and the objects of the competition
// file, so the readers treat them as outside input: a missing or mistyped required key raises
// training::RecordError for the whole row.

struct Final {
    QString id;
    QString competitionId;
    // The stored name of an EventType member.
    QString weapon;
    FinalsMode mode = FinalsMode::roAssist;
    AnnouncementStyle announcementStyle = AnnouncementStyle::both;
    FinalsStatus status = FinalsStatus::setup;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> completedAt;
    std::optional<int> winnerLane;
    std::optional<QString> winnerName;
    std::optional<QString> snapshot;
    bool isLocked = false;

    bool operator==(const Final&) const = default;
};

struct FinalsEntry {
    QString id;
    QString finalsId;
    std::optional<QString> playerId;
    QString name;
    std::optional<int> bib;
    std::optional<QString> club;
    double qualScore = 0.0;
    QualSource qualSource = QualSource::issfElectronic;
    int startRank = 0;
    int lane = 0;
    LiveStatus liveStatus = LiveStatus::active;
    std::optional<int> finalRank;
    std::optional<double> finalTotal;

    bool operator==(const FinalsEntry&) const = default;
};

struct FinalsShot {
    std::optional<qint64> id;
    QString finalsId;
    QString entryId;
    // Place among the finalist's counting shots; 0 for a shot that does not count.
    int shotNo = 0;
    // A FinalsStage member name.
    QString stage;
    double decimalScore = 0.0;
    std::optional<double> x;
    std::optional<double> y;
    bool isShootOff = false;
    bool flagged = false;
    qint64 firedAt = 0;
    std::optional<int> afterShot;
    std::optional<int> soRound;
    // The target's own number of the shot over its competition, where the shot came from a target that
    // was counted. Only the database keeps it: the shot files leave it out.
    std::optional<int> targetN;

    bool operator==(const FinalsShot&) const = default;
};

// With the table defaults and a fresh random id.
Final newFinal(const QString& competitionId, const QString& weapon);
FinalsEntry newFinalsEntry(const QString& finalsId, const QString& name, QualSource source);

Json finalToMap(const Final& final);
Final finalFromMap(const Json& map);
Json finalsEntryToMap(const FinalsEntry& entry);
FinalsEntry finalsEntryFromMap(const Json& map);
// Carries "id" only when the shot has one.
Json finalsShotToMap(const FinalsShot& shot);
FinalsShot finalsShotFromMap(const Json& map);
// The stored row: the map above and the target's number.
Json finalsShotToRow(const FinalsShot& shot);
FinalsShot finalsShotFromRow(const Json& row);

size_t qHash(const Final& final, size_t seed = 0);
size_t qHash(const FinalsEntry& entry, size_t seed = 0);

} // namespace tarvex::finals
