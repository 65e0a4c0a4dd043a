/*
 * Turns a player's performance record into a table row and back. ragToMap builds JSON for the
 * nested parts with the ToJson functions and stores the six structured values as text; ragFromMap
 * unpacks them through structuredColumn and hands them to the matching FromJson functions. Reading
 * is lenient: the small rag helpers answer a missing key, a wrong type or a parent that is no
 * object with a default, so one bad field costs only itself. Writer and reader are tied by their
 * key strings alone, so a key has to change in both, or the value silently reads as its default.
 */
#include "analysis/records/player_performance_rag.h"

#include "platform/whole_number.h"

#include <QStringList>

namespace tarvex::analysis
{

namespace
{

// Gives a reference, not a copy: either into object, which must outlive its use, or to one static
// null that lives as long as the program. A missing key, a null member and a parent that is no
// JSON object therefore look the same to the readers below.
const Json& ragMember(const Json& object, const char* key)
{
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    // Both arms are const lvalues of one type, so no temporary is made and the returned reference
    // stays valid.
    return it == object.end() ? null : *it;
}

double ragNumber(const Json& object, const char* key, double fallback = 0.0)
{
    const Json& v = ragMember(object, key);
    return v.is_number() ? v.get<double>() : fallback;
}

int ragInt(const Json& object, const char* key, int fallback = 0)
{
    const Json& v = ragMember(object, key);
    // Integers are tested first because is_number is true for them as well. Both kinds go through
    // wholeNumber as a double, so 5 and 5.0 come out by the same rule.
    if (v.is_number_integer()) {
        return wholeNumber<int>(static_cast<double>(v.get<qint64>()));
    }
    if (v.is_number()) {
        return wholeNumber<int>(v.get<double>());
    }
    return fallback;
}

QString ragText(const Json& object, const char* key, const QString& fallback = {})
{
    const Json& v = ragMember(object, key);
    if (v.is_string()) {
        return QString::fromStdString(v.get<std::string>());
    }
    // The order matters: QString::number on a double keeps six significant digits, so an id of
    // 1234567 would become 1.23457e+06 if it missed this branch.
    if (v.is_number_integer()) {
        return QString::number(v.get<qint64>());
    }
    if (v.is_number()) {
        return QString::number(v.get<double>());
    }
    return fallback;
}

// Tells absent from present: null, a missing key and types other than string or number give
// nullopt, and a number becomes its text. After the two checks ragText cannot reach its fallback.
std::optional<QString> ragOptionalText(const Json& object, const char* key)
{
    const Json& v = ragMember(object, key);
    if (v.is_null()) {
        return std::nullopt;
    }
    if (!v.is_string() && !v.is_number()) {
        return std::nullopt;
    }
    return ragText(object, key);
}

std::optional<double> ragOptionalNumber(const Json& object, const char* key)
{
    const Json& v = ragMember(object, key);
    return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
}

std::optional<int> ragOptionalInt(const Json& object, const char* key)
{
    const Json& v = ragMember(object, key);
    // The type is checked here because ragInt's fallback of 0 could not be told from a stored 0.
    return v.is_number() ? std::optional<int>(ragInt(object, key)) : std::nullopt;
}

// An empty optional is written as null, so the key stays in the object and the ragOptional readers
// turn it back into nullopt.
Json optionalJson(const std::optional<QString>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json optionalJson(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json optionalJson(const std::optional<int>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json numberList(const QList<double>& values)
{
    // Starting from an array writes an empty list as []; a plain Json would stay null.
    Json list = Json::array();
    for (double v : values) {
        list.push_back(v);
    }
    return list;
}

QList<double> numberListFrom(const Json& object, const char* key)
{
    QList<double> values;
    const Json& v = ragMember(object, key);
    if (v.is_array()) {
        for (const Json& item : v) {
            // An item that is no number keeps its place as 0.0, so later values keep their index:
            // [9.5, null, 10] reads as 9.5, 0.0, 10.0.
            values.append(item.is_number() ? item.get<double>() : 0.0);
        }
    }
    return values;
}

Json scoreStatsToJson(const ScoreStats& s)
{
    Json j = Json::object();
    j["average"] = s.average;
    j["best"] = s.best;
    j["worst"] = s.worst;
    j["stdDev"] = s.stdDev;
    j["trend"] = trendName(s.trend);
    j["trendSlope"] = s.trendSlope;
    return j;
}

ScoreStats scoreStatsFromJson(const Json& j)
{
    ScoreStats s;
    s.average = ragNumber(j, "average");
    s.best = ragNumber(j, "best");
    s.worst = ragNumber(j, "worst");
    s.stdDev = ragNumber(j, "stdDev");
    s.trend = trendFromName(ragMember(j, "trend"));
    s.trendSlope = ragNumber(j, "trendSlope");
    return s;
}

Json targetCheckToJson(const TargetCheck& c)
{
    Json j = Json::object();
    j["expected"] = c.expected;
    j["actual"] = optionalJson(c.actual);
    j["result"] = c.result;
    j["gap"] = optionalJson(c.gap);
    return j;
}

TargetCheck targetCheckFromJson(const Json& j)
{
    TargetCheck c;
    c.expected = ragInt(j, "expected");
    c.actual = ragOptionalInt(j, "actual");
    // The fallback repeats the member's default in the header; keep the two alike, or a missing
    // key and a fresh TargetCheck would differ.
    c.result = ragText(j, "result", QStringLiteral("pending"));
    c.gap = ragOptionalInt(j, "gap");
    return c;
}

Json personalBestToJson(const PersonalBest& b)
{
    Json j = Json::object();
    j["type"] = b.type;
    j["value"] = b.value;
    j["date"] = b.date;
    j["sessionId"] = b.sessionId;
    return j;
}

PersonalBest personalBestFromJson(const Json& j)
{
    // The braces fill the members in declaration order: type, value, date, sessionId. Swapping two
    // of the text members in the struct would still compile and mix them up here.
    return { ragText(j, "type"), ragNumber(j, "value"), ragText(j, "date"), ragText(j, "sessionId") };
}

// A structured column: JSON already, JSON text, or absent.
Json structuredColumn(const Json& map, const char* key, QStringList* badColumns)
{
    // Anything but text passes through as it is; a missing key gives null, which is not reported
    // as bad.
    const Json& v = ragMember(map, key);
    if (!v.is_string()) {
        return v;
    }
    // Text is parsed one level deep, and only a parse failure is reported. Text such as 5 or null
    // does parse, so it goes back unreported and the reader turns it into defaults.
    const Json parsed = parseJson(QString::fromStdString(v.get<std::string>()));
    if (parsed.is_discarded()) {
        if (badColumns) {
            badColumns->append(QString::fromLatin1(key));
        }
        return nullptr;
    }
    return parsed;
}

} // namespace

QString trendName(PerformanceTrend trend)
{
    switch (trend) {
    case PerformanceTrend::improving:
        return QStringLiteral("improving");
    case PerformanceTrend::declining:
        return QStringLiteral("declining");
    case PerformanceTrend::stable:
        break;
    }
    return QStringLiteral("stable");
}

PerformanceTrend trendFromName(const Json& value)
{
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        // Names match exactly, case included: "Improving" reads as stable. They have to stay the
        // words trendName writes.
        if (name == "improving") {
            return PerformanceTrend::improving;
        }
        if (name == "declining") {
            return PerformanceTrend::declining;
        }
    }
    return PerformanceTrend::stable;
}

Json universalStatsToJson(const UniversalStats& s)
{
    Json j = Json::object();
    j["sessionCount"] = s.sessionCount;
    j["totalShots"] = s.totalShots;
    j["lastSessionDate"] = optionalJson(s.lastSessionDate);
    j["score"] = scoreStatsToJson(s.score);
    j["groupSizeAvgMm"] = s.groupSizeAvgMm;
    j["groupSizeBestMm"] = s.groupSizeBestMm;
    j["groupSizeTrend"] = trendName(s.groupSizeTrend);
    j["mpiAvgOffsetMm"] = s.mpiAvgOffsetMm;
    j["mpiTendencyX"] = s.mpiTendencyX;
    j["mpiTendencyY"] = s.mpiTendencyY;
    j["innerTenRatePct"] = s.innerTenRatePct;
    j["innerTenTrend"] = trendName(s.innerTenTrend);
    j["rhythmAvgSec"] = s.rhythmAvgSec;
    j["rhythmStdDevSec"] = s.rhythmStdDevSec;
    j["fatigueSeriesAvgs"] = numberList(s.fatigueSeriesAvgs);
    j["fatigueWorstSeriesIndex"] = s.fatigueWorstSeriesIndex;
    j["fatigueDropMagnitude"] = s.fatigueDropMagnitude;
    j["consistencySeriesStdDev"] = s.consistencySeriesStdDev;
    j["flyerRatePct"] = s.flyerRatePct;
    j["tensPct"] = s.tensPct;
    j["ninesPct"] = s.ninesPct;
    j["belowNinePct"] = s.belowNinePct;
    return j;
}

// Given null or another value that is no object, each lookup misses and the result equals a
// default UniversalStats; that is how an absent or unreadable column ends up.
UniversalStats universalStatsFromJson(const Json& j)
{
    UniversalStats s;
    s.sessionCount = ragInt(j, "sessionCount");
    s.totalShots = ragInt(j, "totalShots");
    s.lastSessionDate = ragOptionalText(j, "lastSessionDate");
    s.score = scoreStatsFromJson(ragMember(j, "score"));
    s.groupSizeAvgMm = ragNumber(j, "groupSizeAvgMm");
    s.groupSizeBestMm = ragNumber(j, "groupSizeBestMm");
    s.groupSizeTrend = trendFromName(ragMember(j, "groupSizeTrend"));
    s.mpiAvgOffsetMm = ragNumber(j, "mpiAvgOffsetMm");
    s.mpiTendencyX = ragText(j, "mpiTendencyX", QStringLiteral("centered"));
    s.mpiTendencyY = ragText(j, "mpiTendencyY", QStringLiteral("centered"));
    s.innerTenRatePct = ragNumber(j, "innerTenRatePct");
    s.innerTenTrend = trendFromName(ragMember(j, "innerTenTrend"));
    s.rhythmAvgSec = ragNumber(j, "rhythmAvgSec");
    s.rhythmStdDevSec = ragNumber(j, "rhythmStdDevSec");
    s.fatigueSeriesAvgs = numberListFrom(j, "fatigueSeriesAvgs");
    s.fatigueWorstSeriesIndex = ragInt(j, "fatigueWorstSeriesIndex");
    s.fatigueDropMagnitude = ragNumber(j, "fatigueDropMagnitude");
    s.consistencySeriesStdDev = ragNumber(j, "consistencySeriesStdDev");
    s.flyerRatePct = ragNumber(j, "flyerRatePct");
    s.tensPct = ragNumber(j, "tensPct");
    s.ninesPct = ragNumber(j, "ninesPct");
    s.belowNinePct = ragNumber(j, "belowNinePct");
    return s;
}

Json lifetimeStatsToJson(const LifetimeStats& s)
{
    Json j = Json::object();
    j["totalSessions"] = s.totalSessions;
    j["totalShots"] = s.totalShots;
    j["firstSessionDate"] = optionalJson(s.firstSessionDate);
    j["scoreAllTimeAvg"] = s.scoreAllTimeAvg;
    j["scoreAllTimeBest"] = s.scoreAllTimeBest;
    j["scoreAllTimeWorst"] = s.scoreAllTimeWorst;
    j["improvementRatePerMonth"] = s.improvementRatePerMonth;
    return j;
}

LifetimeStats lifetimeStatsFromJson(const Json& j)
{
    LifetimeStats s;
    s.totalSessions = ragInt(j, "totalSessions");
    s.totalShots = ragInt(j, "totalShots");
    s.firstSessionDate = ragOptionalText(j, "firstSessionDate");
    s.scoreAllTimeAvg = ragNumber(j, "scoreAllTimeAvg");
    s.scoreAllTimeBest = ragNumber(j, "scoreAllTimeBest");
    // 0 is the fallback and also means that no worst score is set, so a missing key reads as
    // unset.
    s.scoreAllTimeWorst = ragNumber(j, "scoreAllTimeWorst");
    s.improvementRatePerMonth = ragNumber(j, "improvementRatePerMonth");
    return s;
}

Json expectedTargetToJson(const ExpectedTarget& t)
{
    Json j = Json::object();
    j["nextScore"] = t.nextScore;
    j["basis"] = t.basis;
    j["confidence"] = t.confidence;
    j["setAfterSession"] = optionalJson(t.setAfterSession);
    j["setAt"] = optionalJson(t.setAt);
    // Only an object is kept and anything else is written as null; the reader applies the same
    // test, so the inner keys pass through without being known here.
    j["subTargets"] = t.subTargets.is_object() ? t.subTargets : Json(nullptr);
    Json history = Json::array();
    for (const TargetCheck& check : t.history) {
        history.push_back(targetCheckToJson(check));
    }
    j["history"] = std::move(history);
    j["hitRate"] = t.hitRate;
    j["avgGap"] = t.avgGap;
    return j;
}

ExpectedTarget expectedTargetFromJson(const Json& j)
{
    ExpectedTarget t;
    t.nextScore = ragInt(j, "nextScore");
    t.basis = ragText(j, "basis", QStringLiteral("trend"));
    t.confidence = ragText(j, "confidence", QStringLiteral("low"));
    t.setAfterSession = ragOptionalText(j, "setAfterSession");
    t.setAt = ragOptionalText(j, "setAt");
    const Json& sub = ragMember(j, "subTargets");
    t.subTargets = sub.is_object() ? sub : Json(nullptr);
    const Json& history = ragMember(j, "history");
    if (history.is_array()) {
        for (const Json& item : history) {
            // Each array item adds one entry, in order. An item that is no object still adds one,
            // with the defaults: expected 0, result pending, no actual or gap.
            t.history.append(targetCheckFromJson(item));
        }
    }
    t.hitRate = ragNumber(j, "hitRate");
    t.avgGap = ragNumber(j, "avgGap");
    return t;
}

Json milestonesToJson(const RagMilestones& m)
{
    Json j = Json::object();
    Json bests = Json::array();
    for (const PersonalBest& best : m.personalBests) {
        bests.push_back(personalBestToJson(best));
    }
    j["personalBests"] = std::move(bests);
    j["currentTargetHitStreak"] = m.currentTargetHitStreak;
    j["bestTargetHitStreak"] = m.bestTargetHitStreak;
    return j;
}

RagMilestones milestonesFromJson(const Json& j)
{
    RagMilestones m;
    const Json& bests = ragMember(j, "personalBests");
    // Without an array the list stays empty; the two streaks are read either way.
    if (bests.is_array()) {
        for (const Json& item : bests) {
            m.personalBests.append(personalBestFromJson(item));
        }
    }
    m.currentTargetHitStreak = ragInt(j, "currentTargetHitStreak");
    m.bestTargetHitStreak = ragInt(j, "bestTargetHitStreak");
    return m;
}

Json summaryToJson(const RagSessionSummary& s)
{
    Json j = Json::object();
    j["sessionId"] = s.sessionId;
    j["date"] = s.date;
    j["totalScore"] = s.totalScore;
    j["decimalScore"] = s.decimalScore;
    j["innerTens"] = s.innerTens;
    j["totalShots"] = s.totalShots;
    // null keeps an unset value apart from a real 0.0, which these four can also hold.
    j["groupSizeMm"] = optionalJson(s.groupSizeMm);
    j["mpiX"] = optionalJson(s.mpiX);
    j["mpiY"] = optionalJson(s.mpiY);
    j["avgIntervalSec"] = optionalJson(s.avgIntervalSec);
    j["seriesScores"] = numberList(s.seriesScores);
    j["durationMin"] = s.durationMin;
    j["metExpectedTarget"] = s.metExpectedTarget;
    j["expectedWas"] = optionalJson(s.expectedWas);
    j["flyerCount"] = s.flyerCount;
    return j;
}

RagSessionSummary summaryFromJson(const Json& j)
{
    RagSessionSummary s;
    s.sessionId = ragText(j, "sessionId");
    s.date = ragText(j, "date");
    s.totalScore = ragNumber(j, "totalScore");
    s.decimalScore = ragNumber(j, "decimalScore");
    s.innerTens = ragInt(j, "innerTens");
    s.totalShots = ragInt(j, "totalShots");
    s.groupSizeMm = ragOptionalNumber(j, "groupSizeMm");
    s.mpiX = ragOptionalNumber(j, "mpiX");
    s.mpiY = ragOptionalNumber(j, "mpiY");
    s.avgIntervalSec = ragOptionalNumber(j, "avgIntervalSec");
    s.seriesScores = numberListFrom(j, "seriesScores");
    s.durationMin = ragNumber(j, "durationMin");
    const Json& met = ragMember(j, "metExpectedTarget");
    // Accepts a boolean or a number: true and 1 give true, 0 gives false, and text or a missing
    // key gives false as well.
    s.metExpectedTarget = met.is_boolean() ? met.get<bool>() : (met.is_number() && met.get<double>() != 0.0);
    s.expectedWas = ragOptionalInt(j, "expectedWas");
    s.flyerCount = ragInt(j, "flyerCount");
    return s;
}

Json ragToMap(const PlayerPerformanceRag& r)
{
    Json recent = Json::array();
    for (const RagSessionSummary& summary : r.recentSessions) {
        recent.push_back(summaryToJson(summary));
    }
    Json map = Json::object();
    map["player_id"] = r.playerId;
    map["event_type"] = r.eventType;
    map["match_mode"] = r.matchMode;
    // The dumped values are text inside the map, while the ids, version and updated_at stay plain.
    // ragFromMap takes both forms, as structuredColumn passes anything but text through.
    map["universal_stats"] = universalStatsToJson(r.universalStats).dump();
    // A modeStats that is no object is stored as {}, and ragFromMap makes the same choice, so
    // after a round trip it is an object in any case.
    map["mode_stats"] = (r.modeStats.is_object() ? r.modeStats : Json::object()).dump();
    map["recent_sessions"] = recent.dump();
    map["lifetime_stats"] = lifetimeStatsToJson(r.lifetimeStats).dump();
    map["expected_target"] = expectedTargetToJson(r.expectedTarget).dump();
    map["milestones"] = milestonesToJson(r.milestones).dump();
    map["version"] = r.version;
    map["updated_at"] = r.updatedAt;
    return map;
}

// badColumns is appended to and not cleared, and gets its keys in the order read: if
// universal_stats and milestones both fail to parse, it gains those two, in that order. The rest
// of the record is still filled.
PlayerPerformanceRag ragFromMap(const Json& map, QStringList* badColumns)
{
    PlayerPerformanceRag r;
    r.playerId = ragText(map, "player_id");
    r.eventType = ragText(map, "event_type");
    r.matchMode = ragText(map, "match_mode");
    r.universalStats = universalStatsFromJson(structuredColumn(map, "universal_stats", badColumns));
    const Json modeStats = structuredColumn(map, "mode_stats", badColumns);
    r.modeStats = modeStats.is_object() ? modeStats : Json::object();
    const Json recent = structuredColumn(map, "recent_sessions", badColumns);
    if (recent.is_array()) {
        // Sessions keep their stored order, and nothing here trims the list to kRecentLimit.
        for (const Json& item : recent) {
            r.recentSessions.append(summaryFromJson(item));
        }
    }
    r.lifetimeStats = lifetimeStatsFromJson(structuredColumn(map, "lifetime_stats", badColumns));
    r.expectedTarget = expectedTargetFromJson(structuredColumn(map, "expected_target", badColumns));
    r.milestones = milestonesFromJson(structuredColumn(map, "milestones", badColumns));
    // A row without a version counts as version 1, the header's default; ragInt's own fallback
    // would give 0.
    r.version = ragInt(map, "version", 1);
    r.updatedAt = ragText(map, "updated_at");
    return r;
}

} // namespace tarvex::analysis
