#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::tv
{

// The figures of one ops_update as the dashboard reads them: a missing key, or a value of another
// JSON type than expected, counts as missing (0, an empty list, "info"); list elements that are not
// objects are left out.
struct TvOpsDevice {
    int connected = 0;
    int total = 0;
};

struct TvOpsAlert {
    std::optional<QString> lane;
    QString severity;
    QString message;
};

struct TvOpsEvent {
    qint64 ts = 0;
    QString severity = QStringLiteral("info");
    std::optional<QString> lane;
    QString message;
};

struct TvOpsFigures {
    TvOpsDevice targets;
    TvOpsDevice displays;
    TvOpsDevice tvs;
    int disconnections = 0;
    int shotsRecovered = 0;
    int ackFailures = 0;
    int sensorRejections = 0;
    QList<TvOpsAlert> alerts;
    QList<TvOpsEvent> events;
};

TvOpsFigures tvOpsFiguresFromJson(const Json& update);

} // namespace tarvex::tv
