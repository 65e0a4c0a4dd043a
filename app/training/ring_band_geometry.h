#pragma once

#include "training/target_geometry.h"

#include <span>

namespace tarvex::training
{

// Printed ring bands: each band runs linearly from its ring value at the outer
// edge to one more at the inner edge. Diameters in millimetres, outermost first.
class RingBandGeometry : public TargetGeometry
{
public:
    double decimalScoreAt(double distanceMm) const override;
    double outerRadius() const override { return m_diameters.front() / 2.0; }
    double innerTenRadius() const override { return m_innerTen; }

protected:
    RingBandGeometry(std::span<const double> diameters, int outermostRing, double innerTen)
        : m_diameters(diameters)
        , m_outermostRing(outermostRing)
        , m_innerTen(innerTen)
    {
    }

private:
    std::span<const double> m_diameters;
    int m_outermostRing;
    double m_innerTen;
};

class RapidFireGeometry : public RingBandGeometry
{
public:
    RapidFireGeometry();
};

class PrecisionGeometry : public RingBandGeometry
{
public:
    PrecisionGeometry();
};

} // namespace tarvex::training
