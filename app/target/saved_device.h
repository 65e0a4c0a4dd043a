#pragma once

#include "platform/json.h"
#include "target/network_mode.h"
#include "target/target_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tarvex::target
{

// A target the application remembers: one row of `saved_devices`.
struct SavedDevice {
    QString id;
    QString name;
    QString ip;
    int port = 10901;
    std::optional<TargetModel> model;
    std::optional<NetworkMode> mode;
    std::optional<QDateTime> lastConnected;
    QDateTime createdAt;
    int connectionCount = 0;
    bool isFavorite = false;
    bool isDefault = false;
    std::optional<QString> firmwareVersion;
    std::optional<QString> serialNumber;

    // All thirteen columns, in table order.
    Json toMap() const;
    // Throws SavedDeviceRowError when created_at does not read as a date; every
    // other column falls back to its default.
    static SavedDevice fromMap(const Json& row);

    QString toString() const;
    // One device is one id.
    bool operator==(const SavedDevice& other) const { return id == other.id; }
};

class SavedDeviceRowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Local date-times as the table stores them: ISO-8601 with milliseconds, no zone.
QString savedDeviceTimeText(const QDateTime& time);
std::optional<QDateTime> parseSavedDeviceTime(const QString& text);

} // namespace tarvex::target
