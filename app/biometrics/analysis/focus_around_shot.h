#pragma once

#include "biometrics/band/shot_windows.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

struct TimeValue {
    qint64 timeMs = 0;
    double value = 0.0;
};

struct CurveAroundShot {
    int breakIndex = 0;
    QList<double> values;

    bool operator==(const CurveAroundShot&) const = default;
};

enum class FocusTrendKind { improving, stable, declining };

struct FocusSummary {
    FocusTrendKind trend = FocusTrendKind::stable;
    QString text;
};

// The stored rows from 10 s before to 5 s after the shot; the break is the last row at or before it.
std::optional<FocusShotWindow> focusWindowFromRows(const QList<Json>& rows, const QList<qint64>& blinkTimes, qint64 shotMs);
// The break is the pair nearest the shot, the first one on a tie.
std::optional<CurveAroundShot> focusCurveAroundShot(const QList<TimeValue>& pairs, qint64 shotMs);
// Per-session focus averages, oldest first.
FocusSummary focusSummaryText(const QList<double>& averages);
// The first session row whose span, widened by an hour each side, meets the given span.
std::optional<Json> sessionForTimeSpan(const QList<Json>& sessionRows, qint64 startMs, qint64 endMs);
std::optional<QString> noteAndCoachLine(const std::optional<QString>& note, const std::optional<QString>& coach);

} // namespace tarvex::biometrics
