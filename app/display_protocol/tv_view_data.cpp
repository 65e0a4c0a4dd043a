/*
 * Reads the messages behind the TV's views into structs, writes the config update, and turns
 * scores and clocks into the text on screen. The message readers first require an object, then
 * take it key by key through small helpers that supply a fallback for an absent key, and pass
 * nested rows, shots and series to readers of their own. Keys read through the fields functions
 * are held to their type, while a biometric block of another kind counts as none. No state is kept
 * between calls.
 */
#include "display_protocol/tv_view_data.h"

#include "display_protocol/message_types.h"
#include "display_protocol/tv_json_fields.h"
#include "platform/whole_number.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tarvex::display_protocol
{

namespace
{

int viewIntOr(const Json& object, const char* key, int fallback)
{
    return fields::integer(object, key).value_or(fallback);
}

double viewRealOr(const Json& object, const char* key, double fallback)
{
    return fields::real(object, key).value_or(fallback);
}

QString viewTextOr(const Json& object, const char* key, const QString& fallback = {})
{
    return fields::text(object, key).value_or(fallback);
}

bool viewFlagOr(const Json& object, const char* key, bool fallback)
{
    return fields::flag(object, key).value_or(fallback);
}

// Every element read by `read`, each required to be an object.
template <typename Read> auto viewObjects(const Json& object, const char* key, Read read)
{
    // The item type is whatever read returns, so plain functions and lambdas both fit; the call
    // inside decltype is never run. An absent key gives an empty list, and the items keep the
    // order of the message.
    QList<decltype(read(object))> items;
    if (const Json* list = fields::list(object, key)) {
        for (const Json& element : *list) {
            fields::requireObject(element, key);
            items.append(read(element));
        }
    }
    return items;
}

QList<int> viewIntList(const Json& list, const char* key)
{
    QList<int> items;
    for (const Json& element : list) {
        // An element that is not a number is reported as a wrong type here, where viewCurve would
        // leave it out: a lane missing from a shoot-off or a duel would otherwise go unnoticed.
        if (!element.is_number()) {
            fields::wrongType(key, "a list of numbers");
        }
        items.append(wholeNumber<int>(element.get<double>()));
    }
    return items;
}

TvShot viewShot(const Json& object)
{
    TvShot shot;
    shot.x = viewRealOr(object, "x", 0.0);
    shot.y = viewRealOr(object, "y", 0.0);
    shot.score = viewIntOr(object, "score", 0);
    // The score is read a second time as a real number, so that a shot without decimalScore falls
    // back to the value before it was made whole. With neither key the decimal score is 0.0.
    const std::optional<double> score = fields::real(object, "score");
    shot.decimalScore = viewRealOr(object, "decimalScore", score.value_or(0.0));
    shot.isInnerTen = viewFlagOr(object, "isInnerTen", false);
    return shot;
}

TvSeriesScore viewSeriesScore(const Json& object)
{
    // The braces fill the members by position, so these values must follow the order in which
    // TvSeriesScore declares them. The duration stays optional, which keeps an absent one apart
    // from 0 seconds.
    return TvSeriesScore { viewRealOr(object, "score", 0.0), viewIntOr(object, "scoreInt", 0),
        fields::integer(object, "durationSecs") };
}

std::optional<TvTimerUpdate> viewTimer(const Json& object)
{
    const Json* timer = fields::object(object, "timer");
    return timer != nullptr ? std::optional<TvTimerUpdate>(tvTimerUpdateFromJson(*timer)) : std::nullopt;
}

std::optional<LaneBioStatus> viewBio(const Json& object)
{
    // The value is fetched without asking for an object, because laneBioStatusFromJson itself
    // turns another kind of value into no status. Asking for an object here would make such a
    // value fail the whole row.
    const Json* value = fields::value(object, "bio");
    return value != nullptr ? laneBioStatusFromJson(*value) : std::nullopt;
}

std::optional<ShotBioSnapshot> viewBioShot(const Json& object)
{
    const Json* value = fields::value(object, "bioShot");
    return value != nullptr ? shotBioSnapshotFromJson(*value) : std::nullopt;
}

TvRankingEntry viewRankingEntry(const Json& object)
{
    TvRankingEntry entry;
    entry.lane = viewIntOr(object, "lane", 0);
    entry.name = viewTextOr(object, "name");
    entry.club = fields::text(object, "club");
    entry.bibNumber = fields::integer(object, "bibNumber");
    entry.score = viewRealOr(object, "score", 0.0);
    entry.scoreInt = viewIntOr(object, "scoreInt", 0);
    // Without the flag an entry counts as decimal, so tvScoreText shows its score and not its
    // scoreInt.
    entry.useDecimal = viewFlagOr(object, "useDecimal", true);
    entry.innerTens = viewIntOr(object, "innerTens", 0);
    entry.status = fields::text(object, "status");
    entry.eventType = fields::text(object, "eventType");
    entry.seriesScores = viewObjects(object, "seriesScores", viewSeriesScore);
    // The shots travel as a list or, from older controllers, as their count.
    const auto shots = object.find("shots");
    // The key is looked up directly because it may hold either of two kinds. In a list, elements
    // that are not objects are skipped and not counted: five elements with one null among them
    // give a count of 4. A value of any other kind is ignored.
    if (shots != object.end() && shots->is_array()) {
        for (const Json& element : *shots) {
            if (element.is_object()) {
                entry.shots.append(viewShot(element));
            }
        }
        entry.shotCount = static_cast<int>(entry.shots.size());
    } else if (shots != object.end() && shots->is_number()) {
        entry.shotCount = wholeNumber<int>(shots->get<double>());
    }
    // An explicit shotCount wins over the count found above: ten listed shots with a shotCount of
    // 24 give 24. The count can therefore differ from the length of the shots list.
    entry.shotCount = viewIntOr(object, "shotCount", entry.shotCount);
    entry.shotsInSeries = viewIntOr(object, "shotsInSeries", 0);
    entry.isSighting = viewFlagOr(object, "isSighting", false);
    entry.bio = viewBio(object);
    return entry;
}

TvGridLane viewGridLane(const Json& object)
{
    TvGridLane lane;
    lane.lane = viewIntOr(object, "lane", 0);
    lane.shooter = viewTextOr(object, "shooter");
    lane.event = viewTextOr(object, "event");
    lane.eventType = fields::text(object, "eventType");
    lane.score = viewRealOr(object, "score", 0.0);
    lane.scoreInt = viewIntOr(object, "scoreInt", 0);
    lane.useDecimal = viewFlagOr(object, "useDecimal", true);
    lane.lastShot = viewRealOr(object, "lastShot", 0.0);
    lane.lastShotInt = viewIntOr(object, "lastShotInt", 0);
    lane.shotsInSeries = viewIntOr(object, "shotsInSeries", 0);
    lane.shotCount = viewIntOr(object, "shotCount", 0);
    // The fallback is the value the fresh lane already holds, so the default text is kept in the
    // struct alone.
    lane.status = viewTextOr(object, "status", lane.status);
    lane.isSighting = viewFlagOr(object, "isSighting", false);
    // Unlike the shots of a ranking entry, these must be a list of objects; a bare count is not
    // accepted here.
    lane.shots = viewObjects(object, "shots", viewShot);
    lane.seriesScores = viewObjects(object, "seriesScores", viewSeriesScore);
    lane.bio = viewBio(object);
    // The results of these three reads are dropped on purpose: the lane does not keep the values,
    // but a wrong type in one of them still fails the message. Without the calls, messages refused
    // now would be accepted.
    fields::text(object, "club");
    fields::integer(object, "bibNumber");
    fields::integer(object, "seriesNum");
    return lane;
}

TvSeries viewSeries(const Json& object)
{
    // The shots of a series stay as the JSON they came in. They are checked to be objects, but
    // their keys are not read here.
    return TvSeries { viewIntOr(object, "seriesNum", 0), viewRealOr(object, "score", 0.0),
        viewObjects(object, "shots", [](const Json& shot) { return shot; }) };
}

TvFinalsEntry viewFinalsEntry(const Json& object)
{
    TvFinalsEntry entry;
    entry.name = viewTextOr(object, "name");
    entry.lane = viewIntOr(object, "lane", 0);
    entry.cumulative = viewRealOr(object, "cumulative", 0.0);
    entry.eliminated = viewFlagOr(object, "eliminated", false);
    entry.finalRank = fields::integer(object, "finalRank");
    entry.club = fields::text(object, "club");
    entry.shotsFired = viewIntOr(object, "shotsFired", 0);
    entry.lastShot = fields::real(object, "lastShot");
    // The elements may be plain numbers as well as objects, so the list is walked here and not
    // through viewObjects, which would refuse a number.
    if (const Json* shots = fields::list(object, "seriesShots")) {
        for (const Json& shot : *shots) {
            entry.seriesShots.append(finalsLaneShotFromJson(shot));
        }
    }
    entry.s1 = fields::real(object, "s1");
    entry.s2 = fields::real(object, "s2");
    if (const Json* shootOffs = fields::list(object, "shootOffs")) {
        for (const Json& shot : *shootOffs) {
            // Shoot-off shots are kept as raw JSON, and elements that are not objects are left out
            // without an error.
            if (shot.is_object()) {
                entry.shootOffs.append(shot);
            }
        }
    }
    entry.bio = viewBio(object);
    entry.bioShot = viewBioShot(object);
    return entry;
}

// Numbers of a curve; other elements are left out.
QList<int> viewCurve(const Json& list)
{
    QList<int> curve;
    for (const Json& element : list) {
        if (element.is_number()) {
            curve.append(wholeNumber<int>(element.get<double>()));
        }
    }
    return curve;
}

QString viewScoreText(bool useDecimal, int scoreInt, double score)
{
    // The two scores are separate values, and neither is worked out from the other. With
    // useDecimal a score of 98 shows as "98.0"; without it scoreInt is shown and score is not
    // looked at.
    return useDecimal ? QString::number(score, 'f', 1) : QString::number(scoreInt);
}

} // namespace

TvLeaderboardData tvLeaderboardDataFromJson(const Json& message)
{
    fields::requireObject(message, kLeaderboardData);
    TvLeaderboardData data;
    data.event = viewTextOr(message, "event");
    data.relay = viewIntOr(message, "relay", 0);
    // The rows stay in the order in which the controller sent them; nothing is sorted here by
    // score or lane.
    data.rankings = viewObjects(message, "rankings", viewRankingEntry);
    data.timer = viewTimer(message);
    data.isFinals = viewFlagOr(message, "isFinals", false);
    return data;
}

TvGridData tvGridDataFromJson(const Json& message)
{
    fields::requireObject(message, kGridData);
    TvGridData data;
    data.event = viewTextOr(message, "event");
    data.relay = viewIntOr(message, "relay", 0);
    data.lanes = viewObjects(message, "lanes", viewGridLane);
    data.timer = viewTimer(message);
    return data;
}

TvLaneFocusData tvLaneFocusDataFromJson(const Json& message)
{
    fields::requireObject(message, kLaneFocusData);
    TvLaneFocusData data;
    data.event = viewTextOr(message, "event");
    data.eventType = fields::text(message, "eventType");
    data.lane = viewIntOr(message, "lane", 0);
    data.shooter = viewTextOr(message, "shooter");
    data.score = viewRealOr(message, "score", 0.0);
    data.scoreInt = viewIntOr(message, "scoreInt", 0);
    data.useDecimal = viewFlagOr(message, "useDecimal", true);
    data.phase = fields::text(message, "phase");
    data.status = fields::text(message, "status");
    // The series keep their shots as JSON, while the match and sighting shots below are read into
    // TvShot, so the two sets are not interchangeable for a caller.
    data.series = viewObjects(message, "series", viewSeries);
    data.matchShots = viewObjects(message, "matchShots", viewShot);
    data.sightingShots = viewObjects(message, "sightingShots", viewShot);
    data.sightingDurationSecs = viewIntOr(message, "sightingDurationSecs", 0);
    data.rank = viewIntOr(message, "rank", 0);
    data.totalShooters = viewIntOr(message, "totalShooters", 0);
    data.bio = viewBio(message);
    data.bioShot = viewBioShot(message);
    // Read for its type alone; the relay is not part of the result.
    fields::integer(message, "relay");
    return data;
}

TvTimerUpdate tvTimerUpdateFromJson(const Json& message)
{
    fields::requireObject(message, "timer");
    // The duration stays optional because its absence has a meaning: tvClockText then shows the
    // elapsed time instead of the time left.
    return TvTimerUpdate { viewIntOr(message, "elapsed", 0), fields::integer(message, "duration"),
        viewFlagOr(message, "isPaused", false), viewTextOr(message, "phase") };
}

TvFinalsState tvFinalsStateFromJson(const Json& message)
{
    fields::requireObject(message, kFinalsData);
    TvFinalsState state;
    state.stage = viewTextOr(message, "stage", state.stage);
    state.shotNumber = viewIntOr(message, "shotNumber", 0);
    state.commandLine = viewTextOr(message, "commandLine");
    state.ranking = viewObjects(message, "ranking", viewFinalsEntry);
    if (const Json* lanes = fields::list(message, "shootOffLanes")) {
        // Reached only when the key holds a list, so an absent key leaves the fresh state's value
        // as it is. The same goes for the duel below.
        state.shootOffLanes = viewIntList(*lanes, "shootOffLanes");
    }
    if (const Json* duel = fields::list(message, "medalDuel")) {
        state.medalDuel = viewIntList(*duel, "medalDuel");
    }
    // A champion object that lacks one of the names is still taken, with empty text in its place.
    if (const Json* champion = fields::object(message, "champion")) {
        state.champion
            = TvFinalsChampion { viewTextOr(*champion, "goldName"), viewTextOr(*champion, "silverName") };
    }
    state.v = viewIntOr(message, "v", 1);
    // The fallback of -1 keeps a message without a countdown apart from one whose countdown has
    // reached 0.
    state.countdown = viewIntOr(message, "countdown", -1);
    state.countdownLabel = viewTextOr(message, "countdownLabel");
    state.windowOpen = viewFlagOr(message, "windowOpen", false);
    state.sightingClosed = viewFlagOr(message, "sightingClosed", false);
    state.weapon = viewTextOr(message, "weapon");
    state.competitionName = viewTextOr(message, "competitionName");
    state.holdSeconds = viewIntOr(message, "holdSeconds", 6);
    return state;
}

TvConfigUpdate tvConfigUpdateFromJson(const Json& message)
{
    fields::requireObject(message, kConfigUpdate);
    // The braces set the first member, which has to remain the competition name; the other members
    // are filled in below.
    TvConfigUpdate update { fields::text(message, "competitionName") };
    update.lanes = viewObjects(message, "lanes", [](const Json& lane) {
        TvConfigLane read { fields::integer(lane, "lane"), fields::text(lane, "shooter"),
            fields::text(lane, "event") };
        // The session is only shown: a lane whose session is not text is listed without one.
        if (const auto session = lane.find("session"); session != lane.end() && session->is_string()) {
            read.session = QString::fromStdString(session->get<std::string>());
        }
        return read;
    });
    // These stay optional, so that a value the message did not name can be told from an empty
    // text, a 0 or a false.
    update.event = fields::text(message, "event");
    update.relay = fields::integer(message, "relay");
    update.isCompetition = fields::flag(message, "isCompetition");
    return update;
}

// Writes the values that are set and leaves out the keys of the others, so tvConfigUpdateFromJson
// reads an absent value back as absent. The list of lanes is the exception and is written even
// when it is empty.
Json tvConfigUpdateToJson(const TvConfigUpdate& update)
{
    Json message { { "type", kConfigUpdate } };
    if (update.event) {
        message["event"] = *update.event;
    }
    if (update.relay) {
        message["relay"] = *update.relay;
    }
    Json lanes = Json::array();
    for (const TvConfigLane& lane : update.lanes) {
        // Starting from an object makes a lane with nothing set come out as {}. A plain Json would
        // be null, which the reader's demand for objects would refuse.
        Json row = Json::object();
        if (lane.lane) {
            row["lane"] = *lane.lane;
        }
        if (lane.shooter) {
            row["shooter"] = *lane.shooter;
        }
        if (lane.event) {
            row["event"] = *lane.event;
        }
        if (lane.session) {
            row["session"] = *lane.session;
        }
        lanes.push_back(std::move(row));
    }
    message["lanes"] = std::move(lanes);
    if (update.isCompetition) {
        message["isCompetition"] = *update.isCompetition;
    }
    if (update.competitionName) {
        message["competitionName"] = *update.competitionName;
    }
    return message;
}

// Checks the types of the keys it names and returns an empty notice, so none of the shot's values
// reach the caller. What a caller learns is that the message could be read.
TvShotNotice tvShotNoticeFromJson(const Json& message)
{
    fields::requireObject(message, "shot");
    if (const Json* shot = fields::object(message, "shot")) {
        fields::real(*shot, "score");
    }
    fields::integer(message, "lane");
    fields::text(message, "shooter");
    fields::real(message, "total");
    fields::real(message, "seriesTotal");
    fields::integer(message, "rank");
    return {};
}

FinalsLaneShot finalsLaneShotFromJson(const Json& value)
{
    // A shot may come as its bare score: 10.4 gives { 10.4, 0.0, 0.0, false }, the same as an
    // object that holds nothing but the score.
    if (value.is_number()) {
        return FinalsLaneShot { value.get<double>(), 0.0, 0.0, false };
    }
    fields::requireObject(value, "seriesShots");
    const std::optional<double> score = fields::real(value, "s");
    // The score is the one key without a fallback, since a filled-in 0.0 could not be told from a
    // shot that scored nothing.
    if (!score) {
        throw std::invalid_argument("s is missing from a finals shot");
    }
    return FinalsLaneShot { *score, viewRealOr(value, "x", 0.0), viewRealOr(value, "y", 0.0),
        viewFlagOr(value, "d", false) };
}

std::optional<LaneBioStatus> laneBioStatusFromJson(const Json& value)
{
    // A value that is not an object means no biometric data, not an error, so the lane around it
    // is still read.
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto ok = value.find("ok");
    // Only a JSON true sets this flag. An absent key, null or another type gives false without an
    // error, while the keys beside it are held to their type.
    return LaneBioStatus { viewIntOr(value, "focus", 0), fields::integer(value, "bpm"),
        ok != value.end() && ok->is_boolean() && ok->get<bool>(), fields::integer(value, "blinks") };
}

std::optional<ShotBioSnapshot> shotBioSnapshotFromJson(const Json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    ShotBioSnapshot snapshot;
    snapshot.shot = viewIntOr(value, "shot", 0);
    snapshot.focusAtShot = fields::integer(value, "focusAtShot");
    snapshot.blinkMsBefore = fields::integer(value, "blinkMsBefore");
    snapshot.bpmAtShot = fields::integer(value, "bpmAtShot");
    snapshot.emgOk = fields::flag(value, "emgOk");
    const auto focus = value.find("focusCurve");
    // The focus and heart curves are read leniently: anything but an array is passed over, and
    // elements that are not numbers are dropped. [80, null, 82] gives two points, so an index in
    // the curve need not match the index in the message.
    if (focus != value.end() && focus->is_array()) {
        snapshot.focusCurve = viewCurve(*focus);
    }
    const auto heart = value.find("heartCurve");
    if (heart != value.end() && heart->is_array()) {
        snapshot.heartCurve = viewCurve(*heart);
    }
    const auto trigger = value.find("triggerCurve");
    if (trigger != value.end() && trigger->is_array()) {
        QList<double> curve;
        for (const Json& element : *trigger) {
            // This curve is stricter inside its array: one element that is not a number is
            // reported as a wrong type instead of being dropped. A value that is not an array is
            // still passed over.
            if (!element.is_number()) {
                fields::wrongType("triggerCurve", "a list of numbers");
            }
            curve.append(element.get<double>());
        }
        snapshot.triggerCurve = curve;
    }
    return snapshot;
}

QString tvScoreText(const TvRankingEntry& entry)
{
    return viewScoreText(entry.useDecimal, entry.scoreInt, entry.score);
}

QString tvScoreText(const TvGridLane& lane)
{
    return viewScoreText(lane.useDecimal, lane.scoreInt, lane.score);
}

QString tvScoreText(const TvLaneFocusData& lane)
{
    return viewScoreText(lane.useDecimal, lane.scoreInt, lane.score);
}

bool showsInnerTens(const std::optional<QString>& eventType)
{
    // No event type gives false. The air rifle name must match exactly, while "pistol" is found in
    // any letter case and at any place: "airPistol10m" gives false, and a name with neither gives
    // true.
    return eventType && *eventType != QLatin1String("airRifle10m")
        && !eventType->toLower().contains(QLatin1String("pistol"));
}

std::optional<int> tvClockSeconds(const TvTimerUpdate& timer)
{
    if (!timer.duration) {
        return std::nullopt;
    }
    // A negative duration (never sent) shows as no time left.
    const int duration = std::max(0, *timer.duration);
    // The subtraction is done in 64 bits, so an extreme elapsed value cannot overflow. For a
    // duration of 75, an elapsed time of 20 leaves 55, one of 80 leaves 0, and one of -5 leaves
    // 75.
    return static_cast<int>(std::clamp<qint64>(qint64(duration) - timer.elapsed, 0, duration));
}

QString tvClockText(const TvTimerUpdate& timer)
{
    // Counts down when there is a duration and up from the elapsed time when there is none; a
    // negative elapsed time shows as "00:00". 75 seconds give "01:15". Two digits are the least
    // width, and there are no hours, so 6000 seconds give "100:00".
    const int seconds = std::max(0, tvClockSeconds(timer).value_or(timer.elapsed));
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tarvex::display_protocol
