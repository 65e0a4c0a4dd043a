#pragma once

#include "biometrics/analysis/film_timeline.h"
#include "biometrics/data/film_biometrics.h"
#include "biometrics/data/velorin_analysis_load.h"
#include "training/series.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace tarvex::reports
{

// One chart of the headband session report, rasterised at twice its logical size.
struct ChartImage {
    QString title;
    QString caption;
    QByteArray png;
    // Width over height of the logical size.
    double aspect = 1.0;
};

struct TimeWindow {
    qint64 startMs = 0;
    qint64 endMs = 0;

    bool operator==(const TimeWindow&) const = default;
};

// The one window length, in seconds, that keeps the session's focus timelines at 16 or fewer where a
// length up to 20749 s can; spans in ms of the series that draw a timeline.
int chooseTimelineWindow(const QList<qint64>& spansMs);
// Windows of the length from start to end, the last one ending at end; one window when start >= end.
QList<TimeWindow> splitTimeWindows(qint64 startMs, qint64 endMs, int windowSeconds);

using ChartPaint = std::function<void(QPainter& painter, QSizeF size)>;
// The chart on #2A2A2A at twice the logical size as PNG; none, with its log line, on any failure.
std::optional<ChartImage> renderChartImage(
    const QString& caption, const ChartPaint& paint, QSizeF size, const QString& title);
// Every shot's window faint, the last one bold, with the break of the last one, at 760 x 210.
std::optional<ChartImage> buildGhostChart(
    const QString& title, const QList<QList<double>>& windows, int lastBreak, const QColor& colour);

// The report's charts in their order: the focus timelines, focus against score, the three overlays and
// the heart rate through the match, each under its own condition; charts that fail are left out.
QList<ChartImage> buildVelorinCharts(
    const biometrics::VelorinAnalysisState& state, const QList<training::Series>& series);

using StillPaint
    = std::function<void(QPainter& painter, const std::shared_ptr<const biometrics::FilmData>& film,
        const biometrics::FrameSpec& frame, QSizeF size)>;
// One 960 x 540 PNG still per shot (at most 60, evenly spaced) for the 10 m events; none otherwise or
// when painting fails, with its log line. Painted by the film's frame painter unless told otherwise.
QList<QByteArray> renderShotStills(const std::optional<biometrics::FilmData>& film, const StillPaint& paint = {});

} // namespace tarvex::reports
