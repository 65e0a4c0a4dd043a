/*
 * Turns a session configuration into the JSON body of a relay message and reads one back.
 * toRelayMessage wraps what toData builds; parseSessionConfig goes the other way through the small
 * readers in the unnamed namespace, which give a default or nothing for an absent key. A value of
 * the wrong kind makes a reader throw, and the parser catches that in one place, so a caller gets
 * a complete configuration or none.
 */
#include "target/session_config_message.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/whole_number.h"

#include <stdexcept>

namespace tarvex::target
{

namespace
{

// An absent value leaves its key out instead of writing null, while a text that is present but
// empty is still written.
void putConfigOptional(Json& object, const char* key, const std::optional<QString>& value)
{
    if (value) {
        object[key] = *value;
    }
}

// Gives a reference into `data` or to `empty`, not a copy, so both must outlive the result. An
// absent section reads as all defaults, but a present one of another kind, null included, throws.
const Json& configObjectOr(const Json& data, const char* key, const Json& empty)
{
    const auto found = data.find(key);
    if (found == data.end()) {
        return empty;
    }
    if (!found->is_object()) {
        throw std::runtime_error(std::string(key) + " is not an object");
    }
    return *found;
}

// Only an absent key takes the fallback. Null or a number under the key throws in get, unlike null
// in configOptionalText.
QString configTextOr(const Json& object, const char* key, const QString& fallback)
{
    const auto found = object.find(key);
    return found == object.end() ? fallback : QString::fromStdString(found->get<std::string>());
}

// Null counts as absent, so `"club": null` reads the same as no club key at all.
std::optional<QString> configOptionalText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

// A bib is a number on the wire, made whole; the text of one is read as well, as it is sent.
std::optional<QString> configBibNumber(const Json& object)
{
    const auto found = object.find("bibNumber");
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    // The numbers 42 and 42.0 both give the text "42", with no decimal point. toData writes the
    // bib as text, so a message built here takes the last return instead.
    if (found->is_number()) {
        return QString::number(wholeNumber<qint64>(found->get<double>()));
    }
    return QString::fromStdString(found->get<std::string>());
}

// A fraction loses its decimals in get, 10.7 becoming 10; text or null throws.
int configIntOr(const Json& object, const char* key, int fallback)
{
    const auto found = object.find(key);
    return found == object.end() ? fallback : found->get<int>();
}

// An absent flag reads as false, which matches the struct's initial values. A present one must be
// a JSON true or false: the number 1 throws.
bool configBoolOr(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->get<bool>();
}

} // namespace

Json SessionConfigMessage::toData() const
{
    Json shooterMap = Json::object();
    shooterMap["id"] = shooter.id;
    shooterMap["name"] = shooter.name;
    putConfigOptional(shooterMap, "club", shooter.club);
    putConfigOptional(shooterMap, "district", shooter.district);
    putConfigOptional(shooterMap, "state", shooter.state);
    putConfigOptional(shooterMap, "category", shooter.category);
    putConfigOptional(shooterMap, "bibNumber", shooter.bibNumber);
    Json data = Json::object();
    data["shooter"] = shooterMap;
    data["event"] = Json { { "type", event.type }, { "name", event.name }, { "distance", event.distance },
        { "targetType", event.targetType } };
    data["session"] = Json { { "type", session.type }, { "name", session.name },
        { "totalShots", session.totalShots }, { "shotsPerSeries", session.shotsPerSeries },
        { "sightingDuration", session.sightingDuration }, { "matchDuration", session.matchDuration } };
    data["isCompetition"] = isCompetition;
    putConfigOptional(data, "competitionName", competitionName);
    // Written by hand because putConfigOptional takes texts only; this one goes out as a number.
    if (relayNumber) {
        data["relayNumber"] = *relayNumber;
    }
    data["isNationalRules"] = isNationalRules;
    data["useDecimalScoringForAR"] = useDecimalScoringForAR;
    return data;
}

RelayMessage SessionConfigMessage::toRelayMessage(int lane) const
{
    RelayMessage message;
    message.type = RelayMessageType::sessionConfig;
    message.lane = lane;
    message.data = toData();
    return message;
}

std::optional<SessionConfigMessage> parseSessionConfig(const RelayMessage& message)
{
    if (message.type != RelayMessageType::sessionConfig) {
        return std::nullopt;
    }
    try {
        // Must be a named local: configObjectOr may hand back a reference to it, and the three
        // sections below are read up to the return.
        const Json empty = Json::object();
        const Json& data = message.data;
        const Json& shooter = configObjectOr(data, "shooter", empty);
        const Json& event = configObjectOr(data, "event", empty);
        const Json& session = configObjectOr(data, "session", empty);
        SessionConfigMessage config;
        config.shooter.id = configTextOr(shooter, "id", {});
        // No key is required: an absent id gives an empty one and the message is still accepted.
        // The fallback name is spelled out here, so it has to be kept equal to the initial name in
        // Shooter.
        config.shooter.name = configTextOr(shooter, "name", QStringLiteral("Unknown"));
        config.shooter.club = configOptionalText(shooter, "club");
        config.shooter.district = configOptionalText(shooter, "district");
        config.shooter.state = configOptionalText(shooter, "state");
        config.shooter.category = configOptionalText(shooter, "category");
        config.shooter.bibNumber = configBibNumber(shooter);
        // The defaults come from a freshly built struct, so a changed initial value in the header
        // reaches the parser as well. An event holding only "distance": 50 keeps the type
        // airRifle10m and the name "10m Air Rifle".
        const SessionConfigMessage::Event defaultEvent;
        config.event.type = configTextOr(event, "type", defaultEvent.type);
        config.event.name = configTextOr(event, "name", defaultEvent.name);
        config.event.distance = configIntOr(event, "distance", defaultEvent.distance);
        config.event.targetType = configTextOr(event, "targetType", defaultEvent.targetType);
        const SessionConfigMessage::Session defaultSession;
        config.session.type = configTextOr(session, "type", defaultSession.type);
        config.session.name = configTextOr(session, "name", defaultSession.name);
        config.session.totalShots = configIntOr(session, "totalShots", defaultSession.totalShots);
        config.session.shotsPerSeries = configIntOr(session, "shotsPerSeries", defaultSession.shotsPerSeries);
        config.session.sightingDuration = configIntOr(session, "sightingDuration", defaultSession.sightingDuration);
        config.session.matchDuration = configIntOr(session, "matchDuration", defaultSession.matchDuration);
        config.isCompetition = configBoolOr(data, "isCompetition");
        config.isNationalRules = configBoolOr(data, "isNationalRules");
        config.useDecimalScoringForAR = configBoolOr(data, "useDecimalScoringForAR");
        return config;
    } catch (const std::exception& e) {
        // The runtime_error from configObjectOr and the JSON library's type errors both derive
        // from std::exception and end here. The partly filled config is discarded with the try
        // block.
        debugLog("SessionConfigMessage", QStringLiteral("Parse error: ") + errorText(e));
        return std::nullopt;
    }
}

} // namespace tarvex::target
