#pragma once

#include "training/target_geometry.h"

namespace tarvex::training
{

// Rings whose decimal value falls by one every `step` millimetres: 11 − d / step,
// capped at 10.9, nothing beyond `limit` or below 1.0.
class LinearGeometry : public TargetGeometry
{
public:
    double decimalScoreAt(double distanceMm) const override;
    double outerRadius() const override { return m_limit; }
    double innerTenRadius() const override { return m_innerTen; }

protected:
    LinearGeometry(double step, double limit, double innerTen)
        : m_step(step)
        , m_limit(limit)
        , m_innerTen(innerTen)
    {
    }

private:
    double m_step;
    double m_limit;
    double m_innerTen;
};

class AirPistolGeometry : public LinearGeometry
{
public:
    AirPistolGeometry()
        : LinearGeometry(8.0, 77.75, 4.75)
    {
    }
};

class AirRifleGeometry : public LinearGeometry
{
public:
    AirRifleGeometry()
        : LinearGeometry(2.5, 22.75, 2.0)
    {
    }
};

class Rifle50mGeometry : public LinearGeometry
{
public:
    Rifle50mGeometry()
        : LinearGeometry(8.0, 80.0, 5.3)
    {
    }
};

} // namespace tarvex::training
