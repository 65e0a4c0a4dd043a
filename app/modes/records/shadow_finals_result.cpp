#include "modes/records/shadow_finals_result.h"

namespace tarvex::mode_records
{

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
    return (shotNumber - 11) / 2 + 2;
}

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

std::optional<QList<ShadowFinalsStageResult>> shadowStageResultsFromJson(const QString& text)
{
    const Json list = Json::parse(text.toStdString(), nullptr, false);
    if (!list.is_array()) {
        return std::nullopt;
    }
    QList<ShadowFinalsStageResult> stages;
    for (const Json& row : list) {
        if (!row.is_object() || !row.contains("stageIndex") || !row["stageIndex"].is_number_integer()
            || !row.contains("userScore") || !row["userScore"].is_number() || !row.contains("opponentScore")
            || !row["opponentScore"].is_number()) {
            return std::nullopt;
        }
        ShadowFinalsStageResult stage;
        stage.stageIndex = row["stageIndex"].get<int>();
        stage.shotCount = row.value("shotCount", 0);
        stage.userScore = row["userScore"].get<double>();
        stage.opponentScore = row["opponentScore"].get<double>();
        stages.append(stage);
    }
    return stages;
}

QString ShadowFinalsResult::outcomeWord() const
{
    if (isTied) {
        return QStringLiteral("TIE");
    }
    return isWin ? QStringLiteral("WIN") : QStringLiteral("LOSS");
}

} // namespace tarvex::mode_records
