#pragma once

#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/target_painter.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::target
{

// What a basic face draws: all of it, or one of its two layers (the backdrop that does not change
// with the shots, or the shots and the sighting mark drawn over it). Settled marks are shots that
// are no longer the last: all in the other shots' colour, without the sighting mark, so that a view
// can keep them as a picture and draw over it only the newest shots, numbered on from them.
enum class FaceLayers { all, backdrop, marks, settledMarks };

} // namespace tarvex::target

namespace tarvex::target::basic
{

// Face, shots and the sighting mark; one class per face.
template <TargetFace Face> class TargetFacePainter final : public TargetPainter
{
public:
    TargetFacePainter(QList<training::Shot> shots, double zoom, bool paperTint = false,
        bool sightingMark = false, int shotNumberOffset = 0, FaceLayers layers = FaceLayers::all);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

    static constexpr TargetFace face = Face;

    const QList<training::Shot>& shots() const { return m_shots; }
    double zoom() const { return m_zoom; }
    bool paperTint() const { return m_paperTint; }
    bool sightingMark() const { return m_sightingMark; }
    int shotNumberOffset() const { return m_shotNumberOffset; }
    FaceLayers layers() const { return m_layers; }

private:
    QList<training::Shot> m_shots;
    double m_zoom;
    bool m_paperTint;
    bool m_sightingMark;
    int m_shotNumberOffset;
    FaceLayers m_layers;
};

using AirPistolTargetPainter = TargetFacePainter<TargetFace::airPistol10m>;
using AirRifleTargetPainter = TargetFacePainter<TargetFace::airRifle10m>;
using PrecisionTargetPainter = TargetFacePainter<TargetFace::precision>;
using RapidFireTargetPainter = TargetFacePainter<TargetFace::rapidFire25m>;
using Rifle50mTargetPainter = TargetFacePainter<TargetFace::rifle50m>;

extern template class TargetFacePainter<TargetFace::airPistol10m>;
extern template class TargetFacePainter<TargetFace::airRifle10m>;
extern template class TargetFacePainter<TargetFace::precision>;
extern template class TargetFacePainter<TargetFace::rapidFire25m>;
extern template class TargetFacePainter<TargetFace::rifle50m>;

} // namespace tarvex::target::basic
