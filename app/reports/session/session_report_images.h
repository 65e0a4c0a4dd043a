#pragma once

#include "training/event_type.h"
#include "training/series.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

// The pictures of the session report, each painted off-screen at its final pixel size (one pixel per
// drawing unit) and encoded as PNG; none whenever a step fails.
namespace tarvex::reports::session
{

inline constexpr int kProgressionChartWidth = 1070;
inline constexpr int kProgressionChartHeight = 300;
inline constexpr int kRadarSide = 500;
inline constexpr int kHeatmapSide = 500;

// The wide charts' plot box of a generation, in pixels.
struct ProgressionGeometry {
    double left = 36.0;
    double right = 1058.0;
    double top = 16.0;
    double bottom = 272.0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};
ProgressionGeometry progressionGeometry(int generation);

// The score chart's value range: 15 % of the spread on either side, within 0 .. 10.9; equal scores
// get half a point either side so that their line stands mid-height.
struct ScoreRange {
    double low = 0.0;
    double high = 10.9;
};
ScoreRange scoreChartRange(const QList<training::Shot>& shots);

// None without shots.
std::optional<QByteArray> renderScoreProgressionChart(
    const QList<training::Shot>& shots, const QList<training::Series>& series, int generation);
std::optional<QByteArray> renderClockProgressionChart(
    const QList<training::Shot>& shots, const QList<training::Series>& series, int generation);
// None when the shot count is 0.
std::optional<QByteArray> renderClockRadar(const QMap<int, int>& clockCounts, int shotCount, int generation);
// The event's face (the target type's event when there is none) under the shots' density discs.
std::optional<QByteArray> renderShotHeatmap(const QList<training::Shot>& shots,
    std::optional<training::EventType> event, training::TargetType targetType, int generation);
// The face with the shots, size x size; also without shots (the bare face). Generation 1 always zooms
// to its own shots; generation 2 takes the given zoom when there is one.
std::optional<QByteArray> renderSessionTargetImage(const QList<training::Shot>& shots,
    std::optional<training::EventType> event, training::TargetType targetType, int size, int generation,
    std::optional<double> zoom = std::nullopt);
// The first generation's single page: the report screen's face of the target type at zoom 1.
std::optional<QByteArray> renderReportTargetImage(
    const QList<training::Shot>& shots, training::TargetType targetType, int size);

// The event the heatmap draws when the session has none: air rifle, smallbore as prone, else air pistol.
training::EventType heatmapEventFor(std::optional<training::EventType> event, training::TargetType targetType);

} // namespace tarvex::reports::session
