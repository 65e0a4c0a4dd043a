/*
 * Builds the stored row of a shot from the engine state it was fired in, and keeps a list of JSON
 * rows for display. Rows enter one by one as shots are added, or together from stored shots, which
 * replaces the list. Reading by lane copies a trimmed form, so both ways of filling must write the
 * same keys.
 */
#include "competition/finals/finals_shot_records.h"

#include "platform/debug_log.h"
#include "training/shot.h"

#include <algorithm>

namespace tarvex::finals
{

FinalsShot FinalsShotRecords::row(const QString& finalId, const QString& entryId,
    const FinalsEngineState& state, const training::Shot& shot, int shotNo, bool flagged)
{
    FinalsShot row;
    row.finalsId = finalId;
    row.entryId = entryId;
    row.shotNo = shotNo;
    row.stage = storedName(state.stage);
    row.decimalScore = shot.decimalScore;
    row.x = shot.x;
    row.y = shot.y;
    row.isShootOff = state.stage == FinalsStage::shootOff;
    row.flagged = flagged;
    row.firedAt = shot.timestamp.toMSecsSinceEpoch();
    // Outside a shoot-off, afterShot and soRound stay unset. In round 2 of one at shotNumber 12,
    // the row gets afterShot 12 and soRound 2.
    if (row.isShootOff) {
        row.afterShot = state.shotNumber;
        if (state.shootOff) {
            row.soRound = state.shootOff->round;
        }
    }
    return row;
}

void FinalsShotRecords::addShootOff(
    int lane, int afterShot, std::optional<int> round, const training::Shot& shot)
{
    m_shootOffRows.append(Json { { "lane", lane }, { "afterShot", afterShot },
        { "round", round ? Json(*round) : Json(nullptr) }, { "score", shot.decimalScore }, { "x", shot.x },
        { "y", shot.y } });
}

void FinalsShotRecords::rebuild(const QList<FinalsShot>& stored, const QList<FinalsEntry>& entries)
{
    m_shootOffRows.clear();
    try {
        for (const FinalsShot& shot : stored) {
            if (shot.flagged) {
                continue;
            }
            // Stored shots name an entry, not a lane, so the lane comes from the entries passed
            // in. A shot whose entry is not among them is left out.
            const auto entry = std::find_if(entries.begin(), entries.end(),
                [&shot](const FinalsEntry& e) { return e.id == shot.entryId; });
            if (entry == entries.end()) {
                continue;
            }
            Json row { { "lane", entry->lane },
                { "afterShot", shot.afterShot ? Json(*shot.afterShot) : Json(nullptr) },
                { "round", shot.soRound ? Json(*shot.soRound) : Json(nullptr) },
                { "score", shot.decimalScore } };
            if (shot.x) {
                row["x"] = *shot.x;
            }
            if (shot.y) {
                row["y"] = *shot.y;
            }
            m_shootOffRows.append(std::move(row));
        }
    } catch (const std::exception& e) {
        debugPrint(
            QStringLiteral("[FinalsSession] _rebuildShootOffRows failed: ") + QString::fromUtf8(e.what()));
    }
}

QList<Json> FinalsShotRecords::shootOffsForLane(int lane) const
{
    QList<Json> rows;
    for (const Json& row : m_shootOffRows) {
        if (row.value("lane", -1) != lane) {
            continue;
        }
        // Both fillers write afterShot, so at() finds it; unlike the keys below, it is kept even
        // when null.
        Json reduced { { "afterShot", row.at("afterShot") } };
        for (const char* key : { "round", "score", "x", "y" }) {
            if (row.contains(key) && !row.at(key).is_null()) {
                reduced[key] = row.at(key);
            }
        }
        rows.append(std::move(reduced));
    }
    return rows;
}

} // namespace tarvex::finals
