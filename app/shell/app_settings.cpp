/*
 * Converts the settings record to a database row and back. Reading goes through small typed
 * readers: an absent or null column gives the fallback, and a value of the wrong type throws
 * RowError. parseMap turns that exception into an empty result with a reason, and fromMap turns
 * the empty result into the default record. The column names in toMap and parseMap must match,
 * since a name missing from the row reads as its default without an error.
 */
#include "shell/app_settings.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::shell
{

namespace
{

// Stays inside this file: the readers throw it and parseMap catches it, passing on its text as the
// reason.
class RowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const Json& column(const Json& row, const char* name)
{
    // The static null gives the function something to refer to when the column is absent, so
    // callers handle absent and null alike.
    static const Json null;
    const auto it = row.find(name);
    return it == row.end() ? null : *it;
}

int readSettingsInt(const Json& row, const char* name, int fallback)
{
    const Json& value = column(row, name);
    if (value.is_null()) {
        return fallback;
    }
    if (!value.is_number_integer()) {
        throw RowError(std::string(name) + " is not an integer");
    }
    return static_cast<int>(value.get<std::int64_t>());
}

bool readFlag(const Json& row, const char* name, bool fallback)
{
    const Json& value = column(row, name);
    if (value.is_null()) {
        return fallback;
    }
    if (!value.is_number_integer()) {
        throw RowError(std::string(name) + " is not an integer");
    }
    // Flags are stored as integers, and of these only 1 means on: 0 and 2 both read as false. A
    // JSON true has already been refused above as a wrong type.
    return value.get<std::int64_t>() == 1;
}

std::optional<QString> readSettingsText(const Json& row, const char* name)
{
    const Json& value = column(row, name);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        throw RowError(std::string(name) + " is not a text");
    }
    return QString::fromStdString(value.get<std::string>());
}

Json optionalText(const std::optional<QString>& text)
{
    // None becomes JSON null, which readSettingsText reads back as none.
    return text ? Json(*text) : Json(nullptr);
}

int clampHold(int seconds)
{
    // 20 becomes 15 and -3 becomes 0.
    return std::clamp(seconds, 0, AppSettings::kMaxChampionHoldSeconds);
}

} // namespace

Json AppSettings::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["app_mode"] = toStoredName(appMode);
    row["range_type"] = toStoredName(rangeType);
    row["display_lane_number"] = displayLaneNumber;
    row["connection_timeout"] = connectionTimeout;
    row["auto_reconnect"] = autoReconnect ? 1 : 0;
    row["auto_save_sessions"] = autoSaveSessions ? 1 : 0;
    row["controller_pin"] = optionalText(controllerPin);
    row["controller_name"] = optionalText(controllerName);
    row["entry_choice"] = entryChoice;
    row["practice_firebase_enabled"] = practiceFirebaseEnabled ? 1 : 0;
    row["practice_firebase_url"] = optionalText(practiceFirebaseUrl);
    row["practice_default_live_pin"] = optionalText(practiceDefaultLivePin);
    row["zero_review_enabled"] = zeroReviewEnabled ? 1 : 0;
    row["finals_ld_standings_enabled"] = finalsLdStandingsEnabled ? 1 : 0;
    row["finals_champion_hold_seconds"] = finalsChampionHoldSeconds;
    row["finals_confirm_gate_enabled"] = finalsConfirmGateEnabled ? 1 : 0;
    // The stamp is the time of this call; the lastUpdated member is not written. A caller that
    // needs the stored time takes it from the row, as saveAppSettings does.
    row["last_updated"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    return row;
}

std::optional<AppSettings> AppSettings::parseMap(const Json& row, QString* error)
{
    try {
        if (!row.is_object()) {
            throw RowError("the row is not a map");
        }
        const AppSettings defaults;
        AppSettings s;
        s.id = readSettingsInt(row, "id", defaults.id);
        // An unknown role name is no error, since appModeFromStoredName gives controller for it,
        // but a value that is not a text rejects the row.
        s.appMode = appModeFromStoredName(readSettingsText(row, "app_mode").value_or(QString()));
        s.rangeType = rangeTypeFromStoredName(readSettingsText(row, "range_type").value_or(QString()));
        s.displayLaneNumber = readSettingsInt(row, "display_lane_number", defaults.displayLaneNumber);
        s.connectionTimeout = readSettingsInt(row, "connection_timeout", defaults.connectionTimeout);
        s.autoReconnect = readFlag(row, "auto_reconnect", defaults.autoReconnect);
        s.autoSaveSessions = readFlag(row, "auto_save_sessions", defaults.autoSaveSessions);
        s.controllerPin = readSettingsText(row, "controller_pin");
        s.controllerName = readSettingsText(row, "controller_name");
        s.entryChoice = readSettingsText(row, "entry_choice").value_or(defaults.entryChoice);
        s.practiceFirebaseEnabled
            = readFlag(row, "practice_firebase_enabled", defaults.practiceFirebaseEnabled);
        s.practiceFirebaseUrl = readSettingsText(row, "practice_firebase_url");
        s.practiceDefaultLivePin = readSettingsText(row, "practice_default_live_pin");
        s.zeroReviewEnabled = readFlag(row, "zero_review_enabled", defaults.zeroReviewEnabled);
        s.finalsLdStandingsEnabled
            = readFlag(row, "finals_ld_standings_enabled", defaults.finalsLdStandingsEnabled);
        s.finalsChampionHoldSeconds
            = clampHold(readSettingsInt(row, "finals_champion_hold_seconds", defaults.finalsChampionHoldSeconds));
        s.finalsConfirmGateEnabled
            = readFlag(row, "finals_confirm_gate_enabled", defaults.finalsConfirmGateEnabled);
        // Without a stamp lastUpdated stays none, which marks a first launch. A stamp that is
        // present but unreadable rejects the row, so it does not pass for one.
        if (const auto stamp = readSettingsText(row, "last_updated")) {
            const QDateTime parsed = QDateTime::fromString(*stamp, Qt::ISODateWithMs);
            if (!parsed.isValid()) {
                throw RowError("last_updated is not a date-time: " + stamp->toStdString());
            }
            s.lastUpdated = parsed;
        }
        return s;
    } catch (const std::exception& e) {
        // One bad column discards the whole record, so callers do not get stored values mixed with
        // defaults put in for unreadable ones.
        if (error != nullptr) {
            *error = QString::fromUtf8(e.what());
        }
        return std::nullopt;
    }
}

AppSettings AppSettings::fromMap(const Json& row)
{
    QString error;
    if (auto parsed = parseMap(row, &error)) {
        return *parsed;
    }
    // The caller cannot tell this default record from a stored one. Code that must not overwrite
    // an unreadable row uses parseMap, as the settings repository does.
    debugPrint(QStringLiteral("[AppSettings] Error parsing: ") + error);
    return AppSettings {};
}

QString AppSettings::toString() const
{
    // Leaves the controller PIN out, which matters because the repository logs this text.
    return QStringLiteral("AppSettings(mode: %1, range: %2, displayLane: %3)")
        .arg(toStoredName(appMode), distanceLabel(rangeType))
        .arg(displayLaneNumber);
}

} // namespace tarvex::shell
