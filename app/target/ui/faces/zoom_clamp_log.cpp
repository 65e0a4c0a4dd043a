#include "target/ui/faces/zoom_clamp_log.h"

#include "platform/debug_log.h"
#include "target/ui/faces/face_drawing.h"

#include <cmath>

namespace tarvex::target
{

double clampZoomFor(TargetFace face, double zoom)
{
    const double clamped = clampFaceZoom(zoom);
    if (clamped == zoom) {
        return clamped;
    }
    const char* name = nullptr;
    if (face == TargetFace::airPistol10m) {
        name = "AirPistolTargetPainter";
    } else if (face == TargetFace::airRifle10m) {
        name = "AirRifleTargetPainter";
    }
    if (name) {
        debugPrint(
            QStringLiteral("%1: Clamped invalid zoom %2 to %3")
                .arg(QLatin1String(name), face_drawing::realText(zoom), face_drawing::realText(clamped)));
    }
    return clamped;
}

} // namespace tarvex::target
