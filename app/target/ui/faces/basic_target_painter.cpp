/*
 * Draws the plain target faces by handing the stored inputs to face_drawing. A painter keeps the
 * values it was built with: paint() picks the drawing call for its layer, and differsFrom() tells
 * a view whether a new painter would draw anything else than the previous one. The face is a
 * template argument, so each face is a class of its own.
 */
#include "target/ui/faces/basic_target_painter.h"

#include "target/ui/faces/face_drawing.h"

#include <QPainter>

namespace tarvex::target::basic
{

namespace
{

const QColor kOtherShot { 0x6B, 0x72, 0x80 };
const QColor kSightingMark { 0x3B, 0x82, 0xF6 };

double markerDiameter(TargetFace face)
{
    return face == TargetFace::airPistol10m || face == TargetFace::airRifle10m ? 4.5 : 5.6;
}

} // namespace

template <TargetFace Face>
TargetFacePainter<Face>::TargetFacePainter(
    QList<training::Shot> shots, double zoom, bool paperTint, bool sightingMark, int shotNumberOffset,
    FaceLayers layers)
    : m_shots(std::move(shots))
    , m_zoom(zoom)
    , m_paperTint(paperTint)
    , m_sightingMark(sightingMark)
    , m_shotNumberOffset(shotNumberOffset)
    , m_layers(layers)
{
}

template <TargetFace Face> void TargetFacePainter<Face>::paint(QPainter& painter, QSizeF size) const
{
    const face_drawing::ShotMarkers markers { markerDiameter(Face), kOtherShot, std::nullopt, m_shotNumberOffset };
    switch (m_layers) {
    case FaceLayers::all:
        face_drawing::drawPlainFace(
            painter, Face, size, m_zoom, m_paperTint, m_shots, markers, m_sightingMark, kSightingMark);
        break;
    case FaceLayers::backdrop:
        face_drawing::drawPlainBackdrop(painter, Face, size, m_zoom, m_paperTint);
        break;
    case FaceLayers::marks:
        face_drawing::drawPlainMarks(painter, Face, size, m_zoom, m_shots, markers, m_sightingMark, kSightingMark);
        break;
    case FaceLayers::settledMarks: {
        // The colour left empty in the markers above is set here to that of the other shots, so no
        // shot stands out as the last. The sighting mark is passed as false whatever
        // m_sightingMark holds.
        const face_drawing::ShotMarkers settled { markerDiameter(Face), kOtherShot, kOtherShot, m_shotNumberOffset };
        face_drawing::drawPlainMarks(painter, Face, size, m_zoom, m_shots, settled, false, kSightingMark);
        break;
    }
    }
}

template <TargetFace Face> bool TargetFacePainter<Face>::differsFrom(const TargetPainter& previous) const
{
    // The cast only accepts a painter of the same face; another face gives null and counts as
    // different. A new member that affects the drawing must join the comparison below, or changing
    // it alone would not repaint.
    const auto* other = dynamic_cast<const TargetFacePainter*>(&previous);
    // The shot lists are compared by content, so a list that was replaced or
    // grew always repaints (sharing makes an unchanged list cheap to compare).
    return !other || other->m_shots != m_shots || other->m_zoom != m_zoom || other->m_paperTint != m_paperTint
        || other->m_sightingMark != m_sightingMark || other->m_shotNumberOffset != m_shotNumberOffset
        || other->m_layers != m_layers;
}

// The template bodies are visible only in this file, so a new face needs a line here and an extern
// one in the header, or its users will not link.
template class TargetFacePainter<TargetFace::airPistol10m>;
template class TargetFacePainter<TargetFace::airRifle10m>;
template class TargetFacePainter<TargetFace::precision>;
template class TargetFacePainter<TargetFace::rapidFire25m>;
template class TargetFacePainter<TargetFace::rifle50m>;

} // namespace tarvex::target::basic
