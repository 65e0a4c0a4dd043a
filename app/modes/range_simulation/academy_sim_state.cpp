#include "modes/range_simulation/academy_sim_state.h"

namespace tarvex::simulation
{

namespace
{

QString textOf(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromStdString(value.dump());
}

std::optional<QString> optionalText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return std::nullopt;
    }
    return textOf(*it);
}

double numberOf(const Json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

QString deriveOperatorStatus(bool matchEnded, bool reachedNaturalEnd, bool paused, bool started)
{
    if (matchEnded) {
        return reachedNaturalEnd ? QStringLiteral("completed") : QStringLiteral("abandoned");
    }
    if (paused) {
        return QStringLiteral("paused");
    }
    if (started) {
        return QStringLiteral("running");
    }
    return QStringLiteral("pre-start");
}

Json readSimStateJson(const QString& text)
{
    const Json parsed = parseJson(text);
    return parsed.is_object() ? parsed : Json::object();
}

QList<QPair<QString, QString>> simStatePairs(const Json& state, const char* key)
{
    QList<QPair<QString, QString>> pairs;
    const Json* map = jsonMember(state, key);
    if (map == nullptr) {
        return pairs;
    }
    for (auto it = map->begin(); it != map->end(); ++it) {
        pairs.append({ QString::fromStdString(it.key()), textOf(it.value()) });
    }
    return pairs;
}

SavedMatchPlayerRow savedMatchPlayerRow(const Json& row, const QMap<QString, players::Player>& playersById)
{
    SavedMatchPlayerRow out;
    out.sessionId = optionalText(row, "id").value_or(QString());
    out.playerId = optionalText(row, "playerId").value_or(QString());
    if (const auto it = playersById.constFind(out.playerId); it != playersById.constEnd()) {
        out.player = *it;
    }
    const double decimal = numberOf(row, "decimalTotalScore");
    out.isDecimal = decimal > 0.0;
    out.score = out.isDecimal ? decimal : numberOf(row, "totalScore");
    out.startTime = optionalText(row, "startTime");
    out.updatedAt = optionalText(row, "updatedAt");
    out.status = optionalText(row, "status").value_or(QStringLiteral("—"));
    return out;
}

} // namespace tarvex::simulation
