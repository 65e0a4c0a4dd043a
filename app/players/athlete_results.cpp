/*
 * Converts an athlete results document into the app's player export format. convertAthleteResults
 * first walks all events to find the main event and the gender, then walks them again and turns
 * each known event with shots into one session: shots are scored from their positions, cut into
 * series by seriesSizes and counted in a tally per event type. The tallies become the player's
 * event entries. A malformed structure raises and ends the whole conversion, while an unknown code
 * or an event without shots is only skipped.
 */
#include "players/athlete_results.h"

#include "players/player_labels.h"

#include "platform/debug_log.h"
#include "players/file_json.h"
#include "players/player_pin.h"
#include "training/decimal_score.h"
#include "training/match_mode.h"
#include "training/record_values.h"
#include "training/session_enums.h"
#include "training/target_geometry.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace tarvex::players
{

namespace
{

using training::EventType;

void requireObject(const Json& value, const char* what)
{
    if (!value.is_object()) {
        throw std::runtime_error(std::string(what) + " is not an object");
    }
}

const Json& requiredArray(const Json& object, const char* key)
{
    const Json& value = fileField(object, key);
    if (!value.is_array()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    }
    return value;
}

// The fallback replaces only a value that is not text. An empty text is returned as it is, so an
// empty "subevent" is neither a final nor a qualification.
QString textOr(const Json& object, const char* key, const QString& fallback)
{
    const Json& value = fileField(object, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : fallback;
}

// The event code of an event object; raises when it is missing.
QString eventCodeOf(const Json& event)
{
    requireObject(event, "an event");
    const Json& code = fileField(event, "event_code");
    if (!code.is_string()) {
        throw std::runtime_error("an event has no \"event_code\"");
    }
    return QString::fromStdString(code.get<std::string>());
}

// Visits events in document order. A return inside visit skips just that event, and there is no
// early stop, so each walk checks the whole structure.
template <typename Visit> void forEachEvent(const Json& competitions, Visit visit)
{
    if (!competitions.is_array()) {
        throw std::runtime_error("\"competitions\" is not a list");
    }
    for (const Json& competition : competitions) {
        requireObject(competition, "a competition");
        for (const Json& event : requiredArray(competition, "events")) {
            visit(competition, event);
        }
    }
}

// Cuts to one decimal and does not round up: 104.58 becomes 1045.8, then 1045, then 104.5.
double floorTenth(double value)
{
    return std::floor(10.0 * value) / 10.0;
}

// One event type's running count. bestQualification stays empty until a qualification is met,
// which tells "none shot" from a score of 0.
struct EventTally {
    EventType event;
    int sessions = 0;
    std::optional<double> bestQualification {};
};

} // namespace

// Several codes share one event type, so the table cannot be turned round to get a code back. The
// lookup is exact, with case, and the table is built once and lives as long as the program.
const QHash<QString, EventType>& athleteEventCodes()
{
    static const QHash<QString, EventType> codes {
        { QStringLiteral("APW"), EventType::airPistol10m },
        { QStringLiteral("APM"), EventType::airPistol10m },
        { QStringLiteral("AP"), EventType::airPistol10m },
        { QStringLiteral("ARW"), EventType::airRifle10m },
        { QStringLiteral("ARM"), EventType::airRifle10m },
        { QStringLiteral("AR"), EventType::airRifle10m },
        { QStringLiteral("SPW"), EventType::sportsPistol25m },
        { QStringLiteral("SP"), EventType::sportsPistol25m },
        { QStringLiteral("RFP"), EventType::rapidFire25m },
        { QStringLiteral("RFPM"), EventType::rapidFire25m },
        { QStringLiteral("STP"), EventType::standardPistol25m },
        { QStringLiteral("STPM"), EventType::standardPistol25m },
        { QStringLiteral("CFP"), EventType::centreFire25m },
        { QStringLiteral("CFPM"), EventType::centreFire25m },
        { QStringLiteral("FP"), EventType::freePistol50m },
        { QStringLiteral("FPM"), EventType::freePistol50m },
        { QStringLiteral("FR"), EventType::rifleProne50m },
        { QStringLiteral("FRM"), EventType::rifleProne50m },
        { QStringLiteral("R3P"), EventType::rifle3P50m },
        { QStringLiteral("R3PW"), EventType::rifle3P50m },
        { QStringLiteral("R3PM"), EventType::rifle3P50m },
    };
    return codes;
}

// Tests only that both keys are present; their contents are checked during the conversion, which
// may still raise.
bool isAthleteResultsDocument(const Json& document)
{
    return document.is_object() && document.contains("athlete") && document.contains("competitions");
}

// The first code ending in W or M decides, and codes with neither ending are passed over: AP, ARW,
// APM gives "female". With no such code the answer is "male". The code need not be in
// athleteEventCodes.
QString genderFromEventCodes(const Json& competitions)
{
    std::optional<QString> gender;
    forEachEvent(competitions, [&gender](const Json&, const Json& event) {
        // Read before the early return, so an event without a code raises even after the gender is
        // settled.
        const QString code = eventCodeOf(event);
        if (gender || code.isEmpty()) {
            return;
        }
        if (code.endsWith(QLatin1Char('W'))) {
            gender = QStringLiteral("female");
        } else if (code.endsWith(QLatin1Char('M'))) {
            gender = QStringLiteral("male");
        }
    });
    return gender.value_or(QStringLiteral("male"));
}

EventType primaryEventFromCodes(const Json& competitions)
{
    // A list and not a hash, because the order in which types are first seen settles ties.
    QList<std::pair<EventType, int>> counts;
    forEachEvent(competitions, [&counts](const Json&, const Json& event) {
        const auto it = athleteEventCodes().constFind(eventCodeOf(event));
        if (it == athleteEventCodes().cend()) {
            return;
        }
        for (auto& [known, count] : counts) {
            if (known == *it) {
                ++count;
                return;
            }
        }
        counts.append({ *it, 1 });
    });
    std::optional<std::pair<EventType, int>> best;
    for (const auto& entry : counts) {
        // The strict comparison keeps the earlier type on a tie: APM, ARM, ARW, AP counts two
        // pistol and two rifle events, and air pistol wins. Without any known code, best stays
        // empty and air pistol is the answer.
        if (!best || entry.second > best->second) {
            best = entry;
        }
    }
    return best ? best->first : EventType::airPistol10m;
}

// The sizes add up to shots and each is at least 1; convertAthleteResults relies on both when it
// indexes shots and times. No shots give an empty list.
QList<int> seriesSizes(int shots, const QString& subevent, EventType event, const Json& seriesList)
{
    QList<int> sizes;
    if (shots <= 0) {
        return sizes;
    }
    // Takes up to firstCount series of size first, then fills up with series of size rest. The min
    // shortens the last one: 12 shots in tens give 10 and 2.
    const auto cut = [&sizes, shots](int first, int firstCount, int rest) {
        int left = shots;
        for (int i = 0; i < firstCount && left > 0; ++i) {
            sizes.append(std::min(first, left));
            left -= sizes.last();
        }
        // rest must be at least 1, or left would never shrink and the loop would not end.
        while (left > 0) {
            sizes.append(std::min(rest, left));
            left -= sizes.last();
        }
    };
    if (subevent == QLatin1String("Final")) {
        if (event == EventType::airPistol10m || event == EventType::airRifle10m) {
            // An air final opens with two series of five and goes on in pairs: 24 shots give 5, 5
            // and then seven series of 2.
            cut(5, 2, 2);
        } else {
            cut(5, 0, 5);
        }
    } else if (subevent == QLatin1String("Qualification")) {
        cut(10, 0, 10);
    } else if (seriesList.is_array() && !seriesList.empty()) {
        const int count = static_cast<int>(seriesList.size());
        // Rounds up so that there are no more series than the file lists: 25 shots in 4 series
        // give 28 / 4 = 7, cut as 7, 7, 7, 4. Rounding down to 6 would make a fifth series.
        const int per = (shots + count - 1) / count;
        cut(5, 0, per < 1 ? 5 : per);
    } else {
        cut(5, 0, 5);
    }
    return sizes;
}

// Answers a new document and leaves the input unchanged. Raises std::runtime_error when a needed
// part has the wrong shape or when there is nothing to import.
Json convertAthleteResults(const Json& document)
{
    requireObject(document, "the document");
    const Json& athlete = fileField(document, "athlete");
    requireObject(athlete, "\"athlete\"");
    const Json& competitions = fileField(document, "competitions");
    // Made once from the clock in milliseconds and written into the player and each session, which
    // is what ties them together.
    const QString playerId = QString::number(QDateTime::currentMSecsSinceEpoch());
    const EventType primary = primaryEventFromCodes(competitions);
    const QString gender = genderFromEventCodes(competitions);
    // One moment serves the whole export, so the player's dates agree, and it also stands in for
    // shots without a readable time.
    const QDateTime now = QDateTime::currentDateTime();
    const Json nowText = training::isoJson(now);

    QList<EventTally> tallies;
    Json sessions = Json::array();
    forEachEvent(competitions, [&](const Json& competition, const Json& event) {
        const auto code = athleteEventCodes().constFind(eventCodeOf(event));
        if (code == athleteEventCodes().cend()) {
            debugPrint(QStringLiteral("Unknown event code: ") + eventCodeOf(event));
            return;
        }
        const Json& shots = fileField(event, "shots");
        // An event without shots leaves no session and does not enter the tally.
        if (!shots.is_array() || shots.empty()) {
            return;
        }
        const EventType eventType = *code;
        const QString subevent = textOr(event, "subevent", QStringLiteral("Qualification"));
        const Json& numShots = fileField(event, "num_shots");
        // The stated length wins over the shots present: 45 shots with num_shots 60 is a 60-shot
        // match, while without num_shots it counts as a 40-shot match. Below 40 it is practice,
        // and a final is a final at any length.
        const qint64 matchLength
            = numShots.is_number() ? training::toInteger(numShots) : static_cast<qint64>(shots.size());
        const training::MatchMode mode = subevent == QLatin1String("Final") ? training::MatchMode::finals
            : matchLength >= 60                                             ? training::MatchMode::match60
            : matchLength >= 40                                             ? training::MatchMode::match40
                                                                            : training::MatchMode::practice;
        // Both geometries are dereferenced for scoring, so each event type in athleteEventCodes
        // needs one. Adding a code for a new type means adding its geometry too.
        const auto geometry = training::targetGeometryFor(eventType);
        const auto rapidFire = training::targetGeometryFor(EventType::rapidFire25m);
        // A 60-shot sports pistol qualification uses two targets: shots 1 to 30 are scored on the
        // event's own, shots 31 to 60 on the rapid fire one. With any other number of shots the
        // event's own target serves throughout.
        const bool splitGeometry = eventType == EventType::sportsPistol25m
            && subevent == QLatin1String("Qualification") && shots.size() == 60;

        const QString sessionId = training::newRandomId();
        QList<Json> shotMaps;
        QList<QDateTime> times;
        int totalScore = 0;
        double decimalSum = 0.0;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const Json& shot = shots[i];
            requireObject(shot, "a shot");
            const Json& sx = fileField(shot, "x");
            const Json& sy = fileField(shot, "y");
            if (!sx.is_number() || !sy.is_number()) {
                throw std::runtime_error("a shot has no numeric \"x\" and \"y\"");
            }
            // Both axes are scaled by 1000 and y changes sign: a shot at 0.0025, 0.004 becomes
            // 2.5, -4.
            const double x = 1000.0 * sx.get<double>();
            const double y = -1000.0 * sy.get<double>();
            const training::TargetGeometry& used = splitGeometry && i >= 30 ? *rapidFire : *geometry;
            // The score comes from the position alone; no score in the shot object is read.
            const training::PositionScore score = training::scorePosition(used, x, y);
            std::optional<QDateTime> time;
            if (fileField(shot, "timestamp").is_string()) {
                time = training::parseIsoDateTime(
                    QString::fromStdString(fileField(shot, "timestamp").get<std::string>()));
            }
            // One time is added for each shot, even without a timestamp, so times and shotMaps
            // share their indexes. The series start and end times depend on it.
            times.append(time.value_or(now));
            totalScore += score.score;
            decimalSum += score.decimalScore;
            // The index 0 is only a placeholder; the series loop sets the real one.
            shotMaps.append(Json { { "x", x }, { "y", y }, { "score", score.score },
                { "decimalScore", score.decimalScore }, { "timestamp", training::isoJson(times.last()) },
                { "isInnerTen", score.isInnerTen }, { "type", "ShotType.match" }, { "index", 0 } });
        }

        Json series = Json::array();
        // Runs on through all series and is not reset, so each series takes up where the last one
        // stopped.
        qsizetype next = 0;
        const QList<int> sizes
            = seriesSizes(static_cast<int>(shotMaps.size()), subevent, eventType, fileField(event, "series"));
        for (qsizetype s = 0; s < sizes.size(); ++s) {
            Json list = Json::array();
            int seriesTotal = 0;
            double seriesDecimal = 0.0;
            const qsizetype first = next;
            for (int k = 0; k < sizes[s]; ++k, ++next) {
                Json shot = shotMaps[next];
                // The index counts within the series, so it starts again from 0 in each one.
                shot["index"] = k;
                seriesTotal += shot["score"].get<int>();
                seriesDecimal += shot["decimalScore"].get<double>();
                list.push_back(std::move(shot));
            }
            // Each size is at least 1, so first and next - 1 are valid positions here: the times
            // of the series' first and last shots.
            series.push_back(
                Json { { "id", training::newRandomId() }, { "sessionId", sessionId }, { "index", s },
                    { "totalScore", seriesTotal }, { "decimalTotalScore", floorTenth(seriesDecimal) },
                    { "isComplete", true }, { "startTime", training::isoJson(times[first]) },
                    { "endTime", training::isoJson(times[next - 1]) }, { "shots", std::move(list) },
                    { "sightingShots", Json::array() } });
        }

        const std::optional<QDateTime> date = textOr(competition, "date", {}).isEmpty()
            ? std::nullopt
            : training::parseIsoDateTime(textOr(competition, "date", {}));
        const QDateTime start = !times.isEmpty() ? times.first() : date.value_or(now);
        const QDateTime last = !times.isEmpty() ? times.last() : start;
        // The duration is in whole seconds between the first and last listed shots, so it is 0
        // when no shot has a readable time.
        sessions.push_back(Json { { "id", sessionId }, { "playerId", playerId },
            { "matchType", training::toStoredName(mode) },
            { "targetType", training::toStoredName(targetTypeForEvent(eventType)) },
            { "eventType", training::toStoredName(eventType) }, { "status", "complete" },
            { "totalScore", static_cast<double>(totalScore) },
            { "totalDecimalScore", floorTenth(decimalSum) }, { "startTime", training::isoJson(start) },
            { "lastUpdated", training::isoJson(last) }, { "duration", start.secsTo(last) },
            { "includedPrepTime", false }, { "includedSightingTime", false },
            { "currentPhase", "MatchPhase.complete" }, { "remainingTime", 0 }, { "shotsRemaining", 0 },
            { "isPaused", false }, { "series", std::move(series) } });

        EventTally* tally = nullptr;
        for (EventTally& one : tallies) {
            if (one.event == eventType) {
                tally = &one;
            }
        }
        if (!tally) {
            tallies.append(EventTally { eventType });
            // The pointer is taken after the append, because growing the list may move its
            // entries. It is used only within this visit.
            tally = &tallies.last();
        }
        ++tally->sessions;
        // Finals and other rounds raise the session count but not the best score. The sum is
        // compared and kept before any cut to one decimal.
        if (subevent == QLatin1String("Qualification")
            && (!tally->bestQualification || decimalSum > *tally->bestQualification)) {
            tally->bestQualification = decimalSum;
        }
    });

    // Nothing of a shooter: made a player, it would be an "Unknown" with no training at all.
    if (sessions.empty() && !fileField(athlete, "name").is_string()) {
        throw std::runtime_error(
            "the file holds no player data: an athlete without a name and no event with shots");
    }
    // Only event types that gave a session get an entry. A type with no qualification has a best
    // score of 0.
    Json events = Json::array();
    for (const EventTally& tally : tallies) {
        events.push_back(Json { { "eventType", training::toStoredName(tally.event) },
            { "isPrimary", tally.event == primary }, { "bestScore", tally.bestQualification.value_or(0.0) },
            { "avgScore", 0.0 }, { "totalSessions", tally.sessions }, { "lastUsedAt", nowText } });
    }
    // Values the results document is not asked for, such as age, contact details and averages, get
    // fixed entries or null. This must come before the return below, which moves sessions away,
    // because the session count is read here.
    const Json player { { "id", playerId }, { "name", textOr(athlete, "name", QStringLiteral("Unknown")) },
        { "age", 25 }, { "isAirPistol", primary == EventType::airPistol10m ? 1 : 0 },
        { "eventType", training::toStoredName(primary) }, { "gender", gender }, { "photoPath", nullptr },
        { "lastActive", nowText }, { "createdAt", nowText }, { "updatedAt", nowText },
        { "totalSessions", static_cast<int>(sessions.size()) }, { "bestScore", 0.0 }, { "averageScore", 0.0 },
        { "totalTrainingTime", 0 }, { "pin", newPlaceholderPin() }, { "category", "" }, { "dob", nullptr },
        { "mobile", nullptr }, { "email", nullptr }, { "club", nullptr }, { "state", nullptr },
        { "country", textOr(athlete, "nation", QString()) }, { "profileVersion", 29 },
        { "undo_system_enabled", 0 }, { "undo_system_enabled_date", nullptr },
        { "undo_system_reason", nullptr }, { "trainingPreferences", nullptr },
        { "announcementPreferences", nullptr }, { "hardwarePreferences", nullptr } };
    return Json { { "exportVersion", "2.0" }, { "exportDate", nowText }, { "player", player },
        { "playerEvents", std::move(events) }, { "sessions", std::move(sessions) } };
}

} // namespace tarvex::players
