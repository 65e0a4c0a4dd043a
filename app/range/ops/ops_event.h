/*
 * Describes one operations event and the monitor's summary figures, and fixes the text under which
 * event types and severities are written. OpsLog fills an OpsEvent, keeps it in memory and writes
 * its type and severity as text to the database, the CSV and the JSON update. An OpsSummary starts
 * at zero, is filled by the log and becomes the "summary" object of that update through toJson.
 */
#pragma once

#include "platform/json.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::range
{

enum class OpsEventType {
    ackFailed,
    displayConnected,
    displayLost,
    espConnected,
    espDisconnected,
    espReconnected,
    espRssiWarning,
    juryCorrection,
    relayCompleted,
    sessionPaused,
    sessionResumed,
    shotRejected,
    shotSynced,
    stressTestCompleted,
    stressTestIssue,
    stressTestStarted,
    timeExtended,
    tvConnected,
    tvDisconnected,
    usbBackupSynced,
    zeroScore,
    publishingFailed,
};

enum class OpsEventSeverity { info, warning, critical };

// One entry of the operations log.
struct OpsEvent {
    QDateTime timestamp;
    OpsEventType type = OpsEventType::espConnected;
    OpsEventSeverity severity = OpsEventSeverity::info;
    // Empty for events of the whole range, such as a paused session; it is then stored as null and
    // left blank in the CSV.
    std::optional<int> lane;
    std::optional<QString> deviceId;
    QString message;
    std::optional<Json> data;
};

// The twelve figures of the operations monitor, in this order.
struct OpsSummary {
    // These first eight are handed in through OpsLog::setLiveCounts; the last four are the log's
    // own counters, merged in by logFigures.
    int esp32Total = 0;
    int esp32Connected = 0;
    int displayTotal = 0;
    int displayConnected = 0;
    int tvTotal = 0;
    int tvConnected = 0;
    int activeLanes = 0;
    int totalShots = 0;
    int disconnections = 0;
    int shotsRecovered = 0;
    int ackFailures = 0;
    int sensorRejections = 0;

    Json toJson() const;
};

} // namespace tarvex::range

template <> struct tarvex::training::StoredNames<tarvex::range::OpsEventType> {
    static constexpr std::string_view prefix {};
    // Listed in the order of the enumerators, so a new event type needs its name at the same
    // position and a larger array size.
    static constexpr std::array<std::string_view, 22> names { "ackFailed", "displayConnected", "displayLost",
        "espConnected", "espDisconnected", "espReconnected", "espRssiWarning", "juryCorrection",
        "relayCompleted", "sessionPaused", "sessionResumed", "shotRejected", "shotSynced",
        "stressTestCompleted", "stressTestIssue", "stressTestStarted", "timeExtended", "tvConnected",
        "tvDisconnected", "usbBackupSynced", "zeroScore", "publishingFailed" };
    static constexpr tarvex::range::OpsEventType fallback = tarvex::range::OpsEventType::espConnected;
};

template <> struct tarvex::training::StoredNames<tarvex::range::OpsEventSeverity> {
    static constexpr std::string_view prefix {};
    static constexpr std::array<std::string_view, 3> names { "info", "warning", "critical" };
    static constexpr tarvex::range::OpsEventSeverity fallback = tarvex::range::OpsEventSeverity::info;
};
