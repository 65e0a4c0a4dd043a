#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace tarvex::simulation
{

// The symbols of the simulation's cards and the lineup's lanes.
enum class SimCardIcon {
    trophyOutline,
    trophy,
    accessibility,
    star,
    person,
    personAdd,
    add,
};

// The symbol drawn size x size in the colour, at twice the pixels for sharp edges.
QPixmap simCardIcon(SimCardIcon icon, const QColor& colour, int size);
// The same symbol for a button.
QIcon simButtonIcon(SimCardIcon icon, const QColor& colour, int size);

} // namespace tarvex::simulation
