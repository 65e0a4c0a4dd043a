#pragma once

#include "target/ui/faces/face_geometry.h"

namespace tarvex::target
{

// The clamped zoom; the 10 m faces log when it differs from the given one.
double clampZoomFor(TargetFace face, double zoom);

} // namespace tarvex::target
