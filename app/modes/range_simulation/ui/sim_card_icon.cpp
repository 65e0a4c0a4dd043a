/*
 * Draws a card symbol by mapping the simulation's own icon set onto the shell's icon kit and
 * painting the result into a pixmap.
 */
#include "modes/range_simulation/ui/sim_card_icon.h"

#include "shell/ui/icon_kit.h"

#include <QPainter>

namespace tarvex::simulation
{

namespace
{

shell::KitIcon kitIconOf(SimCardIcon icon)
{
    switch (icon) {
    case SimCardIcon::trophyOutline:
        return shell::KitIcon::trophy;
    case SimCardIcon::trophy:
        return shell::KitIcon::trophySolid;
    case SimCardIcon::accessibility:
        return shell::KitIcon::accessibility;
    case SimCardIcon::star:
        return shell::KitIcon::star;
    case SimCardIcon::person:
        return shell::KitIcon::person;
    case SimCardIcon::personAdd:
        return shell::KitIcon::personAdd;
    case SimCardIcon::add:
        return shell::KitIcon::plus;
    }
    // Reached only by a value outside the enumerators, since each named one returns inside the
    // switch.
    return shell::KitIcon::plus;
}

} // namespace

QPixmap simCardIcon(SimCardIcon icon, const QColor& colour, int size)
{
    // A size of 24 gives a buffer of 48 x 48 pixels; with the ratio of 2 the painter still works
    // in coordinates 0 to 24.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    // A new QPixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    shell::paintKitIcon(painter, kitIconOf(icon), QRectF(0, 0, size, size), colour);
    return pixmap;
}

QIcon simButtonIcon(SimCardIcon icon, const QColor& colour, int size)
{
    return QIcon(simCardIcon(icon, colour, size));
}

} // namespace tarvex::simulation
