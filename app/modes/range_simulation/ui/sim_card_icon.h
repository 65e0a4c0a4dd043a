#pragma once

#include <QColor>
#include <QPixmap>

namespace tarvex::simulation
{

// The symbols of the simulation chooser's cards.
enum class SimCardIcon {
    trophyOutline,
    trophy,
    accessibility,
};

// The symbol drawn size x size in the colour, at twice the pixels for sharp edges.
QPixmap simCardIcon(SimCardIcon icon, const QColor& colour, int size);

} // namespace tarvex::simulation
