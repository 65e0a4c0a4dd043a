#pragma once

#include "biometrics/analysis/heart_series.h"
#include "biometrics/band/shot_windows.h"
#include "platform/json.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

// The stored ECG window of the shot when it parses, else a trace drawn from the stored beats; none without either.
std::optional<EcgShotWindow> ecgWindowForShot(const QList<Json>& windowRows, const QList<Json>& rpeakRows, qint64 shotMs);
// Beats from 10 s before to 5 s after the shot, in row order.
QList<qint64> beatTimesAroundShot(const QList<Json>& rpeakRows, qint64 shotMs);
std::optional<Json> findWindowForShot(const QList<Json>& windowRows, qint64 shotMs);
// 3000 values at 200 a second, the shot at index 2000.
QList<double> synthesizeEcg(const QList<qint64>& beatTimes, qint64 shotMs);
// The upper median of the intervals in the 5 s before the shot, as a rate; none below 3 intervals.
std::optional<double> heartRateAtShot(const QList<RrInterval>& intervals, qint64 shotMs);

} // namespace tarvex::biometrics
