/*
 * Scores a shot linearly by its distance from the centre.
 */
#include "training/linear_geometry.h"

#include <algorithm>

namespace tarvex::training
{

double LinearGeometry::decimalScoreAt(double distanceMm) const
{
    const double score = std::min(11.0 - distanceMm / m_step, 10.9);
    // Both tests matter: air pistol at 78 mm computes 11 - 78 / 8 = 1.25, yet lies past the 77.75
    // limit and gets 0.
    if (distanceMm > m_limit || score < 1.0) {
        return 0.0;
    }
    return score;
}

} // namespace tarvex::training
