/*
 * Divides a shadow final into stages and turns its result into JSON and back. Shot numbers count
 * from 1, stage indexes from 0. toJson writes through the stage and shot helpers, and fromJson
 * sends the stage list through shadowStageResultsFromJson, so a stored list and a whole result
 * obey the same check. Reading is strict about the stage results but fills in defaults for missing
 * totals, names and shot lists.
 */
#include "modes/records/shadow_finals_result.h"

namespace tarvex::mode_records
{

// Two stages of five shots are followed by stages of two. A number outside the final gives -1,
// which callers have to test before using it as an index.
int stageIndexOfShot(int shotNumber)
{
    if (shotNumber < 1 || shotNumber > kShadowFinalShots) {
        return -1;
    }
    if (shotNumber <= 5) {
        return 0;
    }
    if (shotNumber <= 10) {
        return 1;
    }
    // Integer division pairs the shots: 11 and 12 both give 2, as 0 / 2 and 1 / 2 are 0, and shot
    // 13 opens stage 3.
    return (shotNumber - 11) / 2 + 2;
}

// Counts from 1 within the stage, and gives 0 for a shot outside the final. It subtracts the sizes
// of the stages before: shot 12 lies in stage 2, and 12 - (5 + 5) = 2. kShadowStageSizes therefore
// has to agree with the limits in stageIndexOfShot.
int shotInStage(int shotNumber)
{
    const int stage = stageIndexOfShot(shotNumber);
    if (stage < 0) {
        return 0;
    }
    int before = 0;
    for (int i = 0; i < stage; ++i) {
        before += kShadowStageSizes[i];
    }
    return shotNumber - before;
}

QString stageLabel(int stageIndex)
{
    if (stageIndex == 0) {
        return QStringLiteral("Series 1");
    }
    if (stageIndex == 1) {
        return QStringLiteral("Series 2");
    }
    if (stageIndex == 7) {
        return QStringLiteral("Bronze S8");
    }
    if (stageIndex == 8) {
        return QStringLiteral("Gold S9");
    }
    // Meant for indexes 2 to 6, which give "Elim S3" to "Elim S7": the printed number is the index
    // plus one.
    return QStringLiteral("Elim S") + QString::number(stageIndex + 1);
}

Json shadowStageResultToMap(const ShadowFinalsStageResult& stage)
{
    Json map = Json::object();
    map["stageIndex"] = stage.stageIndex;
    map["shotCount"] = stage.shotCount;
    map["userScore"] = stage.userScore;
    map["opponentScore"] = stage.opponentScore;
    return map;
}

QString shadowStageResultsJson(const QList<ShadowFinalsStageResult>& stages)
{
    Json list = Json::array();
    for (const ShadowFinalsStageResult& stage : stages) {
        list.push_back(shadowStageResultToMap(stage));
    }
    return QString::fromStdString(list.dump());
}

// Takes the list whole or not at all: one bad row gives nullopt, so a caller never gets a list
// with a stage left out. An empty array is valid and gives an empty list.
std::optional<QList<ShadowFinalsStageResult>> shadowStageResultsFromJson(const QString& text)
{
    // With exceptions turned off, broken text parses to a discarded value, which is not an array
    // and so fails the next test.
    const Json list = Json::parse(text.toStdString(), nullptr, false);
    if (!list.is_array()) {
        return std::nullopt;
    }
    QList<ShadowFinalsStageResult> stages;
    for (const Json& row : list) {
        // contains() has to come before [] on the same key, because reading an absent key from a
        // const object is undefined in the JSON library.
        if (!row.is_object() || !row.contains("stageIndex") || !row["stageIndex"].is_number_integer()
            || !row.contains("userScore") || !row["userScore"].is_number() || !row.contains("opponentScore")
            || !row["opponentScore"].is_number()) {
            return std::nullopt;
        }
        ShadowFinalsStageResult stage;
        stage.stageIndex = row["stageIndex"].get<int>();
        // The shot count may be absent and is then 0, unlike the three fields checked above.
        stage.shotCount = row.value("shotCount", 0);
        stage.userScore = row["userScore"].get<double>();
        stage.opponentScore = row["opponentScore"].get<double>();
        stages.append(stage);
    }
    return stages;
}

QString ShadowFinalsResult::outcomeWord() const
{
    // The tie is tested first, so isWin has no say in a tied result.
    if (isTied) {
        return QStringLiteral("TIE");
    }
    return isWin ? QStringLiteral("WIN") : QStringLiteral("LOSS");
}

namespace
{

Json stageShotsJson(const QList<QList<training::Shot>>& stages)
{
    Json list = Json::array();
    for (const QList<training::Shot>& stage : stages) {
        Json shots = Json::array();
        for (const training::Shot& shot : stage) {
            shots.push_back(shot.toStoredListMap());
        }
        list.push_back(shots);
    }
    return list;
}

// Keeps stages in their places: an entry that is not an array becomes an empty stage instead of
// being skipped, which would move the later ones up. A short or missing list is filled up to
// kShadowStageCount, so the result can be indexed by stage.
QList<QList<training::Shot>> stageShotsOf(const Json& list)
{
    QList<QList<training::Shot>> stages;
    if (list.is_array()) {
        for (const Json& shots : list) {
            QList<training::Shot> stage;
            if (shots.is_array()) {
                for (const Json& shot : shots) {
                    stage.append(training::Shot::fromMap(shot));
                }
            }
            stages.append(stage);
        }
    }
    while (stages.size() < kShadowStageCount) {
        stages.append(QList<training::Shot> {});
    }
    return stages;
}

} // namespace

Json ShadowFinalsResult::toJson() const
{
    Json map = Json::object();
    map["isWin"] = isWin;
    map["isTied"] = isTied;
    map["userTotal"] = userTotal;
    map["opponentTotal"] = opponentTotal;
    map["margin"] = margin;
    map["closestMargin"] = closestMargin;
    map["closestMarginShot"] = closestMarginShot;
    map["opponent"] = historical::historicalAthleteEntryToMap(opponent);
    map["tier"] = tier;
    map["event"] = training::toStoredName(event);
    map["title"] = title;
    map["userName"] = userName;
    map["userNation"] = userNation;
    Json stages = Json::array();
    for (const ShadowFinalsStageResult& stage : stageResults) {
        stages.push_back(shadowStageResultToMap(stage));
    }
    map["stageResults"] = stages;
    map["userStageShots"] = stageShotsJson(userStageShots);
    map["opponentStageShots"] = stageShotsJson(opponentStageShots);
    return map;
}

std::optional<ShadowFinalsResult> ShadowFinalsResult::fromJson(const Json& map)
{
    // These two keys have no default; without them there is no result.
    if (!map.is_object() || !map.contains("opponent") || !map.contains("stageResults")) {
        return std::nullopt;
    }
    // value() covers a missing key but throws when the key holds the wrong type, such as text in
    // "margin". The catch below turns that into nullopt.
    try {
        ShadowFinalsResult result;
        result.isWin = map.value("isWin", false);
        result.isTied = map.value("isTied", false);
        result.userTotal = map.value("userTotal", 0.0);
        result.opponentTotal = map.value("opponentTotal", 0.0);
        result.margin = map.value("margin", 0.0);
        result.closestMargin = map.value("closestMargin", 0.0);
        result.closestMarginShot = map.value("closestMarginShot", 0);
        result.opponent = historical::historicalAthleteEntryFromMap(map.at("opponent"));
        result.tier = QString::fromStdString(map.value("tier", std::string()));
        result.event = training::fromStoredName<training::EventType>(
            QString::fromStdString(map.value("event", std::string())));
        result.title = QString::fromStdString(map.value("title", std::string()));
        result.userName = QString::fromStdString(map.value("userName", std::string()));
        result.userNation = QString::fromStdString(map.value("userNation", std::string()));
        // The list goes back to text so that the row checks for stored stage lists apply here too.
        const std::optional<QList<ShadowFinalsStageResult>> stages
            = shadowStageResultsFromJson(QString::fromStdString(map.at("stageResults").dump()));
        if (!stages) {
            return std::nullopt;
        }
        result.stageResults = *stages;
        result.userStageShots = stageShotsOf(map.value("userStageShots", Json::array()));
        result.opponentStageShots = stageShotsOf(map.value("opponentStageShots", Json::array()));
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tarvex::mode_records
