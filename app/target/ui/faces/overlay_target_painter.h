#pragma once

#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/overlay_options.h"
#include "target/ui/faces/target_painter.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::target::overlay
{

// The 10 m faces with ring hiding, the group target, the opponent's shots
// and a single marker colour.
template <TargetFace Face> class TenMetreFacePainter final : public TargetPainter
{
    static_assert(Face == TargetFace::airPistol10m || Face == TargetFace::airRifle10m);

public:
    TenMetreFacePainter(QList<training::Shot> shots, double zoom, bool paperTint = false,
        bool sightingMark = false, TenMetreOverlayOptions options = {});

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

    static constexpr TargetFace face = Face;

    const QList<training::Shot>& shots() const { return m_shots; }
    double zoom() const { return m_zoom; }
    bool paperTint() const { return m_paperTint; }
    bool sightingMark() const { return m_sightingMark; }
    const TenMetreOverlayOptions& options() const { return m_options; }

private:
    void drawOpponentShots(QPainter& painter, QPointF centre, double s) const;
    void drawGroupTarget(QPainter& painter, QPointF centre, double s) const;

    QList<training::Shot> m_shots;
    double m_zoom;
    bool m_paperTint;
    bool m_sightingMark;
    TenMetreOverlayOptions m_options;
};

// The 25 m and 50 m faces with a settable shot-hole diameter.
template <TargetFace Face> class CalibreFacePainter final : public TargetPainter
{
    static_assert(Face != TargetFace::airPistol10m && Face != TargetFace::airRifle10m);

public:
    CalibreFacePainter(
        QList<training::Shot> shots, double zoom, bool paperTint, bool sightingMark, double calibre);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

    static constexpr TargetFace face = Face;

    const QList<training::Shot>& shots() const { return m_shots; }
    double zoom() const { return m_zoom; }
    bool paperTint() const { return m_paperTint; }
    bool sightingMark() const { return m_sightingMark; }
    double calibre() const { return m_calibre; }

private:
    QList<training::Shot> m_shots;
    double m_zoom;
    bool m_paperTint;
    bool m_sightingMark;
    double m_calibre;
};

using AirPistolTargetPainter = TenMetreFacePainter<TargetFace::airPistol10m>;
using AirRifleTargetPainter = TenMetreFacePainter<TargetFace::airRifle10m>;
using PrecisionTargetPainter = CalibreFacePainter<TargetFace::precision>;
using RapidFireTargetPainter = CalibreFacePainter<TargetFace::rapidFire25m>;
using Rifle50mTargetPainter = CalibreFacePainter<TargetFace::rifle50m>;

extern template class TenMetreFacePainter<TargetFace::airPistol10m>;
extern template class TenMetreFacePainter<TargetFace::airRifle10m>;
extern template class CalibreFacePainter<TargetFace::precision>;
extern template class CalibreFacePainter<TargetFace::rapidFire25m>;
extern template class CalibreFacePainter<TargetFace::rifle50m>;

} // namespace tarvex::target::overlay
