/*
 * Turns the finals state into JSON from the top down: buildFinalsTvState writes the board,
 * finalsEntryToMap its ranking rows, and the smaller functions the shots and biometrics in them.
 * Optional values are tested first and written only when held. The two functions ending in FromMap
 * go the other way and fill in defaults.
 */
#include "display_protocol/tv_finals_board.h"

namespace tarvex::display_protocol
{

namespace
{

template <typename T> Json boardList(const QList<T>& values)
{
    // Starting from an explicit array makes an empty list go out as [] and not as null.
    Json list = Json::array();
    for (const T& value : values) {
        list.push_back(value);
    }
    return list;
}

} // namespace

Json finalsLaneShotToMap(const FinalsLaneShot& shot)
{
    Json map { { "s", shot.s }, { "x", shot.x }, { "y", shot.y } };
    // A false "d" is left out; the reader takes its absence as false.
    if (shot.d) {
        map["d"] = true;
    }
    return map;
}

Json laneBioStatusToMap(const LaneBioStatus& status)
{
    Json map { { "focus", status.focus } };
    if (status.bpm) {
        map["bpm"] = *status.bpm;
    }
    // Set between the two optional keys to keep its place in the order, so these statements should
    // not be regrouped.
    map["ok"] = status.ok;
    if (status.blinks) {
        map["blinks"] = *status.blinks;
    }
    return map;
}

Json shotBioSnapshotToMap(const ShotBioSnapshot& snapshot)
{
    Json map { { "shot", snapshot.shot } };
    if (snapshot.focusAtShot) {
        map["focusAtShot"] = *snapshot.focusAtShot;
    }
    if (snapshot.blinkMsBefore) {
        map["blinkMsBefore"] = *snapshot.blinkMsBefore;
    }
    if (snapshot.bpmAtShot) {
        map["bpmAtShot"] = *snapshot.bpmAtShot;
    }
    if (snapshot.emgOk) {
        map["emgOk"] = *snapshot.emgOk;
    }
    // The focus curve is written even when empty. The heart and trigger curves below appear only
    // when held, so for them an empty list and no measurement remain different.
    map["focusCurve"] = boardList(snapshot.focusCurve);
    if (snapshot.heartCurve) {
        map["heartCurve"] = boardList(*snapshot.heartCurve);
    }
    if (snapshot.triggerCurve) {
        map["triggerCurve"] = boardList(*snapshot.triggerCurve);
    }
    return map;
}

LaneBioStatus academyShotBioFromMap(const Json& map)
{
    // Only an empty result is replaced by defaults; an exception from the reader passes through to
    // the caller.
    return laneBioStatusFromJson(map).value_or(LaneBioStatus {});
}

ShotBioSnapshot academyShotResultFromMap(const Json& map)
{
    return shotBioSnapshotFromJson(map).value_or(ShotBioSnapshot {});
}

Json finalsEntryToMap(const TvFinalsEntry& entry)
{
    Json row { { "name", entry.name.toStdString() }, { "lane", entry.lane },
        { "cumulative", entry.cumulative }, { "eliminated", entry.eliminated } };
    if (entry.finalRank) {
        row["finalRank"] = *entry.finalRank;
    }
    if (entry.club) {
        row["club"] = entry.club->toStdString();
    }
    row["shotsFired"] = entry.shotsFired;
    if (entry.lastShot) {
        row["lastShot"] = *entry.lastShot;
    }
    Json shots = Json::array();
    for (const FinalsLaneShot& shot : entry.seriesShots) {
        shots.push_back(finalsLaneShotToMap(shot));
    }
    row["seriesShots"] = std::move(shots);
    if (entry.s1) {
        row["s1"] = *entry.s1;
    }
    if (entry.s2) {
        row["s2"] = *entry.s2;
    }
    // Unlike "seriesShots", which goes out as [] when empty, an empty list here leaves the key
    // out.
    if (!entry.shootOffs.isEmpty()) {
        row["shootOffs"] = boardList(entry.shootOffs);
    }
    if (entry.bio) {
        row["bio"] = laneBioStatusToMap(*entry.bio);
    }
    if (entry.bioShot) {
        row["bioShot"] = shotBioSnapshotToMap(*entry.bioShot);
    }
    return row;
}

// The result carries no "type"; tvFinalsDataToJson adds it when the board is sent.
Json buildFinalsTvState(const TvFinalsState& state)
{
    Json map { { "v", state.v }, { "stage", state.stage.toStdString() }, { "shotNumber", state.shotNumber },
        { "commandLine", state.commandLine.toStdString() } };
    Json ranking = Json::array();
    for (const TvFinalsEntry& entry : state.ranking) {
        ranking.push_back(finalsEntryToMap(entry));
    }
    map["ranking"] = std::move(ranking);
    map["shootOffLanes"] = boardList(state.shootOffLanes);
    // Absent when there is no duel, while "shootOffLanes" above is written even if empty.
    if (state.medalDuel) {
        map["medalDuel"] = boardList(*state.medalDuel);
    }
    if (state.champion) {
        map["champion"] = Json { { "goldName", state.champion->goldName.toStdString() },
            { "silverName", state.champion->silverName.toStdString() } };
    }
    // Written unconditionally, so the default of -1 reaches the TV as a number.
    map["countdown"] = state.countdown;
    map["countdownLabel"] = state.countdownLabel.toStdString();
    map["windowOpen"] = state.windowOpen;
    map["sightingClosed"] = state.sightingClosed;
    map["weapon"] = state.weapon.toStdString();
    map["competitionName"] = state.competitionName.toStdString();
    map["holdSeconds"] = state.holdSeconds;
    return map;
}

} // namespace tarvex::display_protocol
