/*
 * Maps the saved state of a simulated match between JSON and typed values. Text is first parsed
 * into an object by readSimStateJson; simStatePairs and simStateLaneTargets then pull single maps
 * out of that object, while savedMatchPlayerRow reads a stored row. The lane targets go both ways,
 * so the writer and the reader have to agree on the key names and on what an empty name means.
 * Functions here share no state, and a missing or mistyped field mostly turns into an empty value
 * or a skipped entry.
 */
#include "modes/range_simulation/academy_sim_state.h"

namespace tarvex::simulation
{

namespace
{

// A string is taken out as it is, because dump() would wrap it in quotes. Other values become
// their JSON text: 12 gives "12", true gives "true".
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

// A missing key and an explicit null both read as no value, while an empty string stays a present,
// empty one.
std::optional<QString> optionalText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return std::nullopt;
    }
    return textOf(*it);
}

// A number stored as text, such as "98.5", counts as 0 here.
double numberOf(const Json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

// The order of the tests is the rule: a match ended while paused is "completed" or "abandoned",
// not "paused".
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

Json simStateLaneTargetsJson(const QList<RealLaneAssignment>& lanes)
{
    Json targets = Json::object();
    for (const RealLaneAssignment& assignment : lanes) {
        // A lane without a player is left out as well.
        if (!assignment.player || assignment.isManual()) {
            continue;
        }
        Json target = Json::object();
        target["ip"] = assignment.target.ip;
        target["port"] = assignment.target.port;
        // A missing name is written as "", which simStateLaneTargets turns back into no name.
        target["name"] = assignment.target.name.value_or(QString());
        targets[QString::number(assignment.lane).toStdString()] = std::move(target);
    }
    return targets;
}

QMap<int, target::DiscoveredDevice> simStateLaneTargets(const Json& state)
{
    QMap<int, target::DiscoveredDevice> targets;
    const Json* map = jsonMember(state, "real_lane_targets");
    if (map == nullptr || !map->is_object()) {
        return targets;
    }
    for (auto it = map->begin(); it != map->end(); ++it) {
        bool ok = false;
        const int lane = QString::fromStdString(it.key()).toInt(&ok);
        const Json& entry = it.value();
        if (!ok || !entry.is_object()) {
            continue;
        }
        const auto ip = entry.find("ip");
        const auto port = entry.find("port");
        // The port has to be a JSON integer; "8080" as text or 8080.0 drops the lane.
        if (ip == entry.end() || !ip->is_string() || port == entry.end() || !port->is_number_integer()) {
            continue;
        }
        target::DiscoveredDevice device;
        device.ip = QString::fromStdString(ip->get<std::string>());
        // Read as 64 bits so the range check sees the stored number before it is narrowed to int.
        const qint64 number = port->get<qint64>();
        if (device.ip.isEmpty() || device.ip == QLatin1String(kManualLaneAddress) || number <= 0 || number > 65535) {
            continue;
        }
        device.port = static_cast<int>(number);
        if (const auto name = entry.find("name"); name != entry.end() && name->is_string()
            && !name->get<std::string>().empty()) {
            device.name = QString::fromStdString(name->get<std::string>());
        }
        targets.insert(lane, device);
    }
    return targets;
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
    // With a decimal total of 104.3 and a total of 100, score is 104.3 and integerScore stays 100;
    // with a decimal total of 0, both are 100.
    out.isDecimal = decimal > 0.0;
    out.integerScore = numberOf(row, "totalScore");
    out.score = out.isDecimal ? decimal : out.integerScore;
    out.startTime = optionalText(row, "startTime");
    out.updatedAt = optionalText(row, "updatedAt");
    out.status = optionalText(row, "status").value_or(QStringLiteral("—"));
    return out;
}

} // namespace tarvex::simulation
