#include "training/ring_band_geometry.h"

#include <array>
#include <cmath>

namespace tarvex::training
{

namespace
{

constexpr std::array<double, 7> kRapidFireDiameters { 500, 420, 340, 260, 180, 100, 50 };
constexpr std::array<double, 11> kPrecisionDiameters { 500, 450, 400, 350, 300, 250, 200, 150, 100, 50, 25 };

} // namespace

double RingBandGeometry::decimalScoreAt(double distanceMm) const
{
    const double diameter = 2.0 * distanceMm;
    // Not a position at all: no band would match and it would read as a ten.
    if (std::isnan(diameter)) {
        return diameter;
    }
    if (diameter > m_diameters.front()) {
        return 0.0;
    }
    for (std::size_t j = 0; j + 1 < m_diameters.size(); ++j) {
        const double inner = m_diameters[j + 1];
        // A shot on a border belongs to the inner band.
        if (diameter > inner) {
            const double score = static_cast<double>(m_outermostRing + static_cast<int>(j)) + 1.0
                - (diameter - inner) / (m_diameters[j] - inner);
            return score > 10.9 ? 10.9 : score;
        }
    }
    return 10.9;
}

RapidFireGeometry::RapidFireGeometry()
    : RingBandGeometry(kRapidFireDiameters, 5, 25.0)
{
}

PrecisionGeometry::PrecisionGeometry()
    : RingBandGeometry(kPrecisionDiameters, 1, 12.5)
{
}

} // namespace tarvex::training
