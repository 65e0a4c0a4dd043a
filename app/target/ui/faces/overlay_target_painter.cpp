#include "target/ui/faces/overlay_target_painter.h"

#include "training/enclosing_circle.h"
#include "target/ui/faces/face_drawing.h"
#include "target/ui/faces/zoom_clamp_log.h"

#include <QPainter>

namespace tarvex::target::overlay
{

namespace
{

const QColor kOverlayOtherShot { 0x8B, 0x94, 0x9E };
const QColor kOverlaySightingMark { 0x8B, 0x94, 0x9E };

} // namespace

template <TargetFace Face>
TenMetreFacePainter<Face>::TenMetreFacePainter(QList<training::Shot> shots, double zoom, bool paperTint,
    bool sightingMark, TenMetreOverlayOptions options)
    : m_shots(std::move(shots))
    , m_zoom(zoom)
    , m_paperTint(paperTint)
    , m_sightingMark(sightingMark)
    , m_options(std::move(options))
{
}

template <TargetFace Face> void TenMetreFacePainter<Face>::paint(QPainter& painter, QSizeF size) const
{
    using namespace face_drawing;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const FaceGeometry& geometry = faceGeometry(Face);
    const double s = geometry.scale(size.width(), clampZoomFor(Face, m_zoom));
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    fillBackground(painter, size, m_paperTint);
    drawBlack(painter, geometry, centre, s);
    if (m_options.showRings) {
        drawRings(painter, geometry, centre, s);
    }
    drawOpponentShots(painter, centre, s);
    drawShots(painter, m_shots, centre, s, { 4.5, kOverlayOtherShot, m_options.markerColour, 0 });
    drawGroupTarget(painter, centre, s);
    if (m_sightingMark) {
        drawSightingMark(painter, size, kOverlaySightingMark);
    }
    painter.restore();
}

template <TargetFace Face>
void TenMetreFacePainter<Face>::drawOpponentShots(QPainter& painter, QPointF centre, double s) const
{
    if (!m_options.opponentShots || m_options.opponentShots->isEmpty()) {
        return;
    }
    face_drawing::drawOpponentMarks(painter, *m_options.opponentShots, centre, s, m_options.opponentEmphasis);
}

template <TargetFace Face>
void TenMetreFacePainter<Face>::drawGroupTarget(QPainter& painter, QPointF centre, double s) const
{
    if (!m_options.thresholdDiameter) {
        return;
    }
    const QList<training::Shot>& group = m_options.groupShots ? *m_options.groupShots : m_shots;
    if (group.isEmpty()) {
        if (m_options.centreX && m_options.centreY) {
            face_drawing::drawThresholdCircle(painter,
                centre + QPointF(*m_options.centreX * s, *m_options.centreY * s),
                *m_options.thresholdDiameter, s);
        }
        return;
    }
    if (!m_options.groupSize) {
        return;
    }
    face_drawing::drawGroupTarget(painter, centre, s, training::minEnclosingCircle(group, false),
        *m_options.thresholdDiameter, m_shots.size() > 1);
}

template <TargetFace Face> bool TenMetreFacePainter<Face>::differsFrom(const TargetPainter& previous) const
{
    const auto* other = dynamic_cast<const TenMetreFacePainter*>(&previous);
    // Every input is compared, lists by content: a view must never keep a
    // picture that its new inputs would draw differently.
    return !other || other->m_shots != m_shots || other->m_zoom != m_zoom || other->m_paperTint != m_paperTint
        || other->m_sightingMark != m_sightingMark || !(other->m_options == m_options);
}

template <TargetFace Face>
CalibreFacePainter<Face>::CalibreFacePainter(
    QList<training::Shot> shots, double zoom, bool paperTint, bool sightingMark, double calibre)
    : m_shots(std::move(shots))
    , m_zoom(zoom)
    , m_paperTint(paperTint)
    , m_sightingMark(sightingMark)
    , m_calibre(calibre)
{
}

template <TargetFace Face> void CalibreFacePainter<Face>::paint(QPainter& painter, QSizeF size) const
{
    face_drawing::drawPlainFace(painter, Face, size, m_zoom, m_paperTint, m_shots,
        { m_calibre, kOverlayOtherShot, std::nullopt, 0 }, m_sightingMark, kOverlaySightingMark);
}

template <TargetFace Face> bool CalibreFacePainter<Face>::differsFrom(const TargetPainter& previous) const
{
    const auto* other = dynamic_cast<const CalibreFacePainter*>(&previous);
    return !other || other->m_shots != m_shots || other->m_zoom != m_zoom || other->m_paperTint != m_paperTint
        || other->m_sightingMark != m_sightingMark || other->m_calibre != m_calibre;
}

template class TenMetreFacePainter<TargetFace::airPistol10m>;
template class TenMetreFacePainter<TargetFace::airRifle10m>;
template class CalibreFacePainter<TargetFace::precision>;
template class CalibreFacePainter<TargetFace::rapidFire25m>;
template class CalibreFacePainter<TargetFace::rifle50m>;

} // namespace tarvex::target::overlay
