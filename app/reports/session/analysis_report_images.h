#pragma once

#include "analysis/session_analysis.h"
#include "training/event_type.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

class QPainter;

namespace tarvex::reports::session
{

// The side in pixels of every target picture of the analysis documents.
inline constexpr int kTargetImageSide = 600;

// The colour of the n-th session of a document's list, starting over after six.
QColor sessionPdfColour(int position);

// The scored shots (score above 0) of a session as target millimetres.
QList<QPointF> scoredPoints(const analysis::SessionAnalysis& session);

// The event's face at the zoom with the overlays painted over it in order, as one square PNG; none
// when nothing could be encoded.
std::optional<QByteArray> renderTargetImage(training::EventType event, double zoom,
    const QList<std::function<void(QPainter&, QSizeF)>>& overlays);

// Every point as a dot and their smallest enclosing circle in green; none without points.
std::optional<QByteArray> renderShotHeatmapImage(const QList<QPointF>& points, training::EventType event, double zoom);
// Each session's scored shots in its list colour; none when no session has one.
std::optional<QByteArray> renderSessionOverlayImage(
    const QList<analysis::SessionAnalysis>& sessions, training::EventType event, double zoom);
// The smallest enclosing circle of each session with two scored shots or more, in its list colour
// (the position counts every session); none when no session qualifies.
std::optional<QByteArray> renderGroupCirclesImage(
    const QList<analysis::SessionAnalysis>& sessions, training::EventType event, double zoom);

// The zoom of the magnified pictures: the farthest point lands at 1/1.3 of the face's extent,
// between 1 and 4.
double magnifiedZoomFactor(const QList<QPointF>& points, training::EventType event);

} // namespace tarvex::reports::session
