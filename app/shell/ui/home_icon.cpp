/*
 * Gives the trainer home its own small icon enum and forwards the drawing to the shared kit. Both
 * public functions translate through kitIconOf() first, so an icon painted directly and one made
 * for a button show the same sign.
 */
#include "shell/ui/home_icon.h"

#include "shell/ui/icon_kit.h"

namespace tarvex::shell
{

namespace
{

// Some pairs differ in name: group becomes groups, arrowDown becomes expandMore and envelope
// becomes mail.
KitIcon kitIconOf(HomeIcon icon)
{
    switch (icon) {
    case HomeIcon::target:
        return KitIcon::targetCross;
    case HomeIcon::medal:
        return KitIcon::medal;
    case HomeIcon::trophy:
        return KitIcon::trophy;
    case HomeIcon::stars:
        return KitIcon::stars;
    case HomeIcon::schoolCap:
        return KitIcon::schoolCap;
    case HomeIcon::chart:
        return KitIcon::chart;
    case HomeIcon::book:
        return KitIcon::book;
    case HomeIcon::history:
        return KitIcon::history;
    case HomeIcon::play:
        return KitIcon::play;
    case HomeIcon::person:
        return KitIcon::person;
    case HomeIcon::personAdd:
        return KitIcon::personAdd;
    case HomeIcon::group:
        return KitIcon::groups;
    case HomeIcon::arrowDown:
        return KitIcon::expandMore;
    case HomeIcon::info:
        return KitIcon::info;
    case HomeIcon::globe:
        return KitIcon::globe;
    case HomeIcon::envelope:
        return KitIcon::mail;
    case HomeIcon::telephone:
        return KitIcon::telephone;
    case HomeIcon::openExternal:
        return KitIcon::openExternal;
    }
    // Reached only by a value outside the enumerators; it still draws something, the target,
    // instead of leaving the caller without an icon.
    return KitIcon::targetCross;
}

} // namespace

void paintHomeIcon(QPainter& painter, HomeIcon icon, const QRectF& box, const QColor& colour)
{
    paintKitIcon(painter, kitIconOf(icon), box, colour);
}

QIcon homeIcon(HomeIcon icon, const QColor& colour, int size)
{
    return kitIcon(kitIconOf(icon), colour, size);
}

} // namespace tarvex::shell
