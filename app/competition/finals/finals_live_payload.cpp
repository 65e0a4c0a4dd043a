/*
 * Builds the JSON document that describes one final for live viewers. Finalists and shoot-off
 * shots are first joined into rows per lane, then the header fields and entries are written, and
 * last a live block is chosen by status. An ended final takes that block from the ranks stored on
 * its entries, while one in progress takes it from the saved engine snapshot. A snapshot that
 * cannot be read costs only the live block, not the payload.
 */
#include "competition/finals/finals_live_payload.h"

#include "competition/finals/finals_command_line.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "competition/finals/finals_tv_board.h"
#include "platform/debug_log.h"
#include "training/event_type.h"
#include "training/stored_names.h"
#include "display_protocol/tv_finals_board.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tarvex::finals
{

namespace
{

constexpr int kCloudHoldSeconds = 6;

// The left name is matched exactly against the stored weapon, the right one is shown. The array
// size is fixed, so a new pair needs the count raised.
constexpr std::array<std::pair<const char*, const char*>, 9> kWeaponLabels { {
    { "airPistol10m", "AP 10m" },
    { "airRifle10m", "AR 10m" },
    { "sportsPistol25m", "SP 25m" },
    { "standardPistol25m", "STP 25m" },
    { "centreFire25m", "CFP 25m" },
    { "rapidFire25m", "RFP 25m" },
    { "rifleProne50m", "R 50m Prone" },
    { "rifle3P50m", "R 50m 3P" },
    { "freePistol50m", "FP 50m" },
} };

Json cloudShootOffRow(const FinalsShot& shot)
{
    // afterShot and round stay in the row as null when unset, whereas x and y are left out unless
    // both are known.
    Json row { { "afterShot", shot.afterShot ? Json(*shot.afterShot) : Json(nullptr) },
        { "round", shot.soRound ? Json(*shot.soRound) : Json(nullptr) }, { "score", shot.decimalScore } };
    if (shot.x && shot.y) {
        row["x"] = *shot.x;
        row["y"] = *shot.y;
    }
    return row;
}

Json finishedBlock(const QList<FinalsEntry>& finalists, const QHash<int, QList<Json>>& rowsByLane)
{
    // Holds pointers into finalists, which must stay unchanged while they are in use. Entries
    // without a final rank are dropped from the ranking.
    std::vector<const FinalsEntry*> ranked;
    for (const FinalsEntry& entry : finalists) {
        if (entry.finalRank) {
            ranked.push_back(&entry);
        }
    }
    // A stable sort keeps finalists with equal ranks in their incoming order, which also settles
    // whose name is taken as champion below.
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const FinalsEntry* a, const FinalsEntry* b) { return *a->finalRank < *b->finalRank; });
    Json ranking = Json::array();
    QString gold;
    QString silver;
    bool goldSeen = false;
    bool silverSeen = false;
    for (const FinalsEntry* entry : ranked) {
        // Everyone but rank 1 is marked eliminated, the silver medallist included. A missing final
        // total is sent as 0.0.
        Json row { { "name", entry->name }, { "lane", entry->lane },
            { "cumulative", entry->finalTotal.value_or(0.0) }, { "eliminated", *entry->finalRank != 1 },
            { "finalRank", *entry->finalRank } };
        const auto rows = rowsByLane.constFind(entry->lane);
        if (rows != rowsByLane.constEnd() && !rows->isEmpty()) {
            Json list = Json::array();
            for (const Json& shot : *rows) {
                list.push_back(shot);
            }
            row["shootOffs"] = std::move(list);
        }
        ranking.push_back(std::move(row));
        // The flag makes the first entry of rank 1 win, even if its name is empty.
        if (*entry->finalRank == 1 && !goldSeen) {
            gold = entry->name;
            goldSeen = true;
        }
        if (*entry->finalRank == 2 && !silverSeen) {
            silver = entry->name;
            silverSeen = true;
        }
    }
    return Json { { "stage", "complete" }, { "shotNumber", 24 }, { "commandLine", "" },
        { "ranking", ranking }, { "shootOffLanes", Json::array() },
        { "champion", Json { { "goldName", gold }, { "silverName", silver } } } };
}

} // namespace

std::optional<QString> finalsWeaponLabel(const QString& weapon)
{
    for (const auto& [name, label] : kWeaponLabels) {
        if (weapon == QLatin1String(name)) {
            return QString::fromLatin1(label);
        }
    }
    // A known event type without a label is shown by its own stored name; anything else gives no
    // label, leaving the choice to the caller.
    if (training::tryFromStoredName<training::EventType>(weapon)) {
        return weapon;
    }
    return std::nullopt;
}

// Joins shots to lanes through the entry id. Flagged shots and shots whose entry is not among the
// finalists are skipped, and the rest keep their incoming order within a lane.
QHash<int, QList<Json>> shootOffRowsByLane(
    const QList<FinalsShot>& shots, const QHash<QString, FinalsEntry>& finalistsById)
{
    QHash<int, QList<Json>> rows;
    for (const FinalsShot& shot : shots) {
        if (shot.flagged) {
            continue;
        }
        const auto finalist = finalistsById.constFind(shot.entryId);
        if (finalist == finalistsById.constEnd()) {
            continue;
        }
        rows[finalist->lane].append(cloudShootOffRow(shot));
    }
    return rows;
}

std::optional<Json> liveBoardFromSnapshot(
    const Final& final, const QString& competitionName, const QHash<int, QList<Json>>& shootOffsByLane)
{
    if (!final.snapshot || final.snapshot->isEmpty()) {
        return std::nullopt;
    }
    try {
        // The snapshot is turned into text and parsed back into an engine state, so it passes
        // through the same text reader. Exceptions derived from std::exception, from here to the
        // finished board, end in the catch below.
        const FinalsEngineState state = engineStateFromText(engineStateText(*final.snapshot));
        const display_protocol::TvFinalsState board = tvFinalsStateFromEngine(state, finalsCommandLine(state),
            competitionName, kCloudHoldSeconds, shootOffsByLane, final.weapon);
        return display_protocol::buildFinalsTvState(board);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[FinalsSync] snapshot->live failed for %1: %2")
                       .arg(final.id, QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

Json buildFinalsLivePayload(const LivePayloadCompetition& competition, const Final& final,
    const QList<FinalsEntry>& finalists, qint64 updatedAtMs, const QList<FinalsShot>& shootOffShots)
{
    // An unrecognised weapon is used as its own label, so title and key are never left without
    // one.
    const QString label = finalsWeaponLabel(final.weapon).value_or(final.weapon);
    // Both conditions are needed: the competition's setting has no effect on any weapon other than
    // airRifle10m.
    const bool useDecimal
        = competition.useDecimalScoringForAR && final.weapon == QLatin1String("airRifle10m");
    QHash<QString, FinalsEntry> byId;
    for (const FinalsEntry& entry : finalists) {
        byId.insert(entry.id, entry);
    }
    const QHash<int, QList<Json>> rowsByLane = shootOffRowsByLane(shootOffShots, byId);

    Json payload { { "finalId", final.id }, { "weapon", final.weapon },
        { "weaponKey", QString(label).replace(QLatin1Char(' '), QLatin1Char('_')) },
        { "title", label + QStringLiteral(" -- Champion of Champions") }, { "mode", storedName(final.mode) },
        { "status", storedName(final.status) }, { "useDecimal", useDecimal }, { "updatedAt", updatedAtMs } };
    Json entries = Json::object();
    for (const FinalsEntry& entry : finalists) {
        Json member { { "startRank", entry.startRank }, { "lane", entry.lane }, { "name", entry.name } };
        if (entry.bib) {
            member["bib"] = *entry.bib;
        }
        if (entry.club && !entry.club->isEmpty()) {
            member["club"] = *entry.club;
        }
        if (useDecimal) {
            member["qualScore"] = entry.qualScore;
        } else {
            // Rounds halves away from zero and sends an integer, so 579.5 goes out as 580.
            member["qualScore"] = static_cast<qint64>(std::round(entry.qualScore));
        }
        member["qualSource"] = storedName(entry.qualSource);
        // Entries form an object keyed by entry id, so their list order is not carried over;
        // startRank holds the order instead.
        entries[entry.id.toStdString()] = std::move(member);
    }
    payload["entries"] = std::move(entries);

    std::optional<Json> live;
    // During setup neither branch runs and live stays unset. An aborted final takes the same block
    // as a completed one, with the payload's status telling them apart.
    if (final.status == FinalsStatus::complete || final.status == FinalsStatus::aborted) {
        live = finishedBlock(finalists, rowsByLane);
    } else if (final.status != FinalsStatus::setup) {
        live = liveBoardFromSnapshot(final, competition.name, rowsByLane);
    }
    // The key is omitted rather than set to null when there is no board.
    if (live) {
        payload["live"] = std::move(*live);
    }
    return payload;
}

} // namespace tarvex::finals
