#pragma once

#include "platform/json.h"
#include "training/shot.h"
#include "display_protocol/tv_view_data.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::tv
{

// One shot of a series row as the single lane view shows it.
struct TvSeriesChip {
    QString text;
    bool innerTen = false;
};

// The counted shots of the summary: the sighters while in sighting, else the match shots.
struct TvLaneCounts {
    int shots = 0;
    int tens = 0;
    int innerTens = 0;
};

// A series shot map: "score" (0 when absent), "scoreInt" (else the score rounded), "isInnerTen" (or a
// score of 10.5 and more). Values of the wrong kind count as absent.
TvSeriesChip tvSeriesChip(const Json& shot, bool useDecimal);
// "98.7", or "95 (98.7)" without decimals: the whole scores added up, then the series score.
QString tvSeriesTotalText(const display_protocol::TvSeries& series, bool useDecimal);
TvLaneCounts tvLaneCounts(const display_protocol::TvLaneFocusData& lane);
// The shots before those drawn: none in sighting or once complete.
int tvLaneEarlierShots(const display_protocol::TvLaneFocusData& lane);
// "POS 3 / 12" when both are above 0.
std::optional<QString> tvLanePositionText(const display_protocol::TvLaneFocusData& lane);
// The phase upper-cased, except a sighting phase that has no sighting time.
std::optional<QString> tvLanePhaseText(const display_protocol::TvLaneFocusData& lane);
// "Auto-zoom 2.4x" above 1.05.
std::optional<QString> tvAutoZoomCaption(double zoom);
// Each value as a share of the largest, when that is above 0.
QList<double> tvTriggerCurvePercent(const QList<double>& curve);
// The drawn form of the lane's shots: numbered match shots, in order.
QList<training::Shot> tvLaneDrawableShots(const QList<display_protocol::TvShot>& shots);
// The lane a role's or a step's filter names ({"lane": n}).
std::optional<int> tvFilterLane(const std::optional<Json>& filter);
// The lane's row of a grid as lane data: no series, rank or biometric values; none without that row.
std::optional<display_protocol::TvLaneFocusData> tvLaneFocusFromGrid(
    const display_protocol::TvGridData& grid, int lane);

} // namespace tarvex::tv
