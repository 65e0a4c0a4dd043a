/*
 * Picks a zoom from where the shots lie: none for no shots, a falling scale for one shot, and the
 * enclosing circle for several.
 */
#include "biometrics/analysis/group_zoom_factor.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

double groupZoomFactor(const GroupCircleFunction& groupCircle, const QList<training::Shot>& shots, double faceRadius)
{
    if (shots.isEmpty())
        return 1.0;
    double zoom = 6.0;
    if (shots.size() == 1) {
        const training::Shot& shot = shots.first();
        if (shot.score < 1)
            return 1.0;
        const double share = faceRadius > 0.0 ? std::hypot(shot.x, shot.y) / faceRadius : 1.0;
        // A shot at the centre gives 6, one halfway out 3.5, one at the edge or beyond 1.
        zoom = 6.0 - 5.0 * std::clamp(share, 0.0, 1.0);
    } else {
        const training::EnclosingCircle circle = groupCircle(shots);
        // The circle's farthest reach from the face centre, plus 30 percent. A circle of radius 10
        // centred 5 off on a face of radius 78 gives 78 / 19.5 = 4.
        const double divisor = (std::hypot(circle.centreX, circle.centreY) + circle.radius) * 1.3;
        if (divisor > 0.0)
            zoom = faceRadius / divisor;
    }
    return std::clamp(zoom, 1.0, 8.0);
}

training::EnclosingCircle scoringGroupCircle(const QList<training::Shot>& shots)
{
    return training::minEnclosingCircle(shots);
}

} // namespace tarvex::biometrics
