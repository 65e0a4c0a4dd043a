/*
 * Turns a remembered device into a JSON row keyed by column name and back, with its dates as local
 * text. Writing stores marks as 1 or 0 and unset optionals as JSON null. Reading goes through
 * helpers that treat a missing key, a null and a value of the wrong type alike, so a partly filled
 * row still loads as long as its creation time can be read.
 */
#include "target/saved_device.h"

namespace tarvex::target
{

namespace
{

std::optional<QString> optionalText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// A mark is set by a number equal to 1, whole or real. JSON true, the text "1" and the number 2
// all read as unset.
bool holdsOne(const Json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() && it->get<double>() == 1.0;
}

Json nullableText(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

// The conversion comes first because Qt adds a "Z" or an offset to ISO text of a time that is not
// local. Text without a suffix keeps one fixed form, which the repository compares as plain
// strings.
QString savedDeviceTimeText(const QDateTime& time)
{
    return time.toLocalTime().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> parseSavedDeviceTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

// Unset values are written as null, not left out, so an update with this row overwrites every
// column of the stored one.
Json SavedDevice::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["name"] = name;
    row["ip_address"] = ip;
    row["port"] = port;
    row["model"] = model ? Json(training::valueName(*model)) : Json(nullptr);
    row["last_network_mode"] = mode ? Json(training::valueName(*mode)) : Json(nullptr);
    row["last_connected"] = lastConnected ? Json(savedDeviceTimeText(*lastConnected)) : Json(nullptr);
    row["created_at"] = savedDeviceTimeText(createdAt);
    row["connection_count"] = connectionCount;
    row["is_favorite"] = isFavorite ? 1 : 0;
    row["is_default"] = isDefault ? 1 : 0;
    row["firmware_version"] = nullableText(firmwareVersion);
    row["serial_number"] = nullableText(serialNumber);
    return row;
}

SavedDevice SavedDevice::fromMap(const Json& row)
{
    SavedDevice device;
    device.id = optionalText(row, "id").value_or(QString());
    device.name = optionalText(row, "name").value_or(QString());
    device.ip = optionalText(row, "ip_address").value_or(QString());
    if (const auto port = row.find("port"); port != row.end() && port->is_number()) {
        // The fraction is dropped, so 10901.7 gives 10901; a port that is not a number leaves the
        // default.
        device.port = static_cast<int>(port->get<double>());
    }
    if (const auto model = optionalText(row, "model")) {
        device.model = training::tryFromValueName<TargetModel>(*model);
    }
    if (const auto mode = optionalText(row, "last_network_mode")) {
        device.mode = training::tryFromValueName<NetworkMode>(*mode);
    }
    if (const auto last = optionalText(row, "last_connected")) {
        device.lastConnected = parseSavedDeviceTime(*last);
    }
    const auto created = optionalText(row, "created_at");
    const auto createdAt = created ? parseSavedDeviceTime(*created) : std::nullopt;
    // A missing or non-text created_at and one that does not parse both end here; the message
    // shows NULL for the first and the stored text for the second.
    if (!createdAt) {
        throw SavedDeviceRowError("saved device " + device.id.toStdString()
            + " has an unreadable created_at: " + created.value_or(QStringLiteral("NULL")).toStdString());
    }
    device.createdAt = *createdAt;
    if (const auto count = row.find("connection_count"); count != row.end() && count->is_number()) {
        device.connectionCount = static_cast<int>(count->get<double>());
    }
    device.isFavorite = holdsOne(row, "is_favorite");
    device.isDefault = holdsOne(row, "is_default");
    device.firmwareVersion = optionalText(row, "firmware_version");
    device.serialNumber = optionalText(row, "serial_number");
    return device;
}

QString SavedDevice::toString() const
{
    return QStringLiteral("SavedDevice(id: ") + id + QStringLiteral(", name: ") + name
        + QStringLiteral(", ip: ") + ip + QStringLiteral(", model: ")
        + (model ? targetModelDisplayName(*model) : QStringLiteral("legacy")) + QStringLiteral(", mode: ")
        + (mode ? networkModeLabel(*mode) : QStringLiteral("unknown")) + QLatin1Char(')');
}

} // namespace tarvex::target
