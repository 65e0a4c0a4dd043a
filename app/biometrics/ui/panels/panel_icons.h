#pragma once

#include <QColor>
#include <QIcon>

namespace tarvex::biometrics
{

enum class PanelIcon { head, list, opacity, minimise, close, expand, grip, size, layers, layersFilled, eyeOpen,
    eyeClosed, heart, touch, refresh };

// Drawn line icons, so that no glyph of a symbol font is needed.
QIcon panelIcon(PanelIcon kind, const QColor& colour, int side);

} // namespace tarvex::biometrics
