#pragma once

#include "training/series.h"
#include "training/shot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

// Both ends inclusive.
struct SeriesWindow {
    QString seriesId;
    qint64 startMs = 0;
    qint64 endMs = 0;

    bool operator==(const SeriesWindow&) const = default;
};

// Neighbouring series meet at the midpoint of their shots; the first opens an hour before its first
// shot and the last closes two minutes after its last.
QList<SeriesWindow> buildSeriesWindows(const QList<training::Series>& series);
// The first window holding the time, or "".
QString seriesIdForTime(const QList<SeriesWindow>& windows, qint64 timeMs);
// The focus nearest the shot's millisecond.
std::optional<double> focusAtShot(const training::Shot& shot, const QMap<qint64, double>& focusByTime);

} // namespace tarvex::biometrics
