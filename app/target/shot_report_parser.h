#pragma once

#include "platform/json.h"
#include "target/device_info.h"
#include "target/target_log_line.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::target
{

// What the link knows when a shot report arrives.
struct ShotContext {
    std::optional<training::EventType> event;
    std::optional<training::TargetType> targetType;
    DeviceInfoPtr device;
};

// Turns a target's shot reports into scored shots. Every step writes its line
// to the message sink; a bad report is dropped with its line and gives none.
// The invalid-coordinate count lives here, so it carries across connections.
class ShotReportParser
{
public:
    using MessageSink = std::function<void(const TargetLogLine&)>;
    // Gives the factory-reset password setting; it is only ever shown masked.
    using SecretSource = std::function<QString()>;

    explicit ShotReportParser(MessageSink onMessage, SecretSource factoryResetPassword = {});

    // The current form: x and y at the top level.
    std::optional<training::Shot> parseCurrent(const Json& reply, const ShotContext& context);
    // The older form: the shot nested under "shot".
    std::optional<training::Shot> parseLegacy(const Json& reply, const ShotContext& context);

    // The invalid-coordinate report; every third one in a row gets the reset steps.
    void reportCorruptCoordinates(double x, double y);
    // The same with the coordinates as received (a text where a number belongs).
    void reportCorruptCoordinates(const QString& x, const QString& y);
    int corruptionCount() const { return m_corruptionCount; }

    // ">> SHOT DETECTED: Score=10.4 | x=1.2, y=0.8 | distance=1.44"
    static QString shotLine(const training::Shot& shot, double distance);
    // How the password appears in the reset steps.
    static QString maskedSecret(const QString& secret);

private:
    // False (with its lines) when a 25 m or 50 m event cannot be confirmed for the device.
    bool passesCompatibilityGate(const ShotContext& context, bool legacy);
    void message(const TargetLogLine& line) const;
    // A line that also goes to the application log, where support can read it.
    void logged(const QString& text) const;
    void criticalCoordinates(const QString& x, const QString& y);
    void filterCorrupt(const QString& x, const QString& y, bool legacy);
    void filteredLine(bool legacy);

    // The local time of parsing, as QDateTime::currentDateTime() gives it.
    QDateTime parseTime();

    MessageSink m_onMessage;
    SecretSource m_factoryResetPassword;
    int m_corruptionCount = 0;
    qint64 m_parseTimeMs = 0;
    QDateTime m_parseTime;
};

} // namespace tarvex::target
