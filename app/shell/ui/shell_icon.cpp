/*
 * Draws the entry screens' icons through the icon kit, with direct painting and the QIcon path
 * sharing one switch from ShellIcon to KitIcon, so an icon is the same sign either way.
 */
#include "shell/ui/shell_icon.h"

#include "shell/ui/icon_kit.h"

namespace tarvex::shell
{

namespace
{

KitIcon kitIconOf(ShellIcon icon)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can name an
    // icon added to ShellIcon but not here.
    switch (icon) {
    case ShellIcon::targetCross:
        return KitIcon::targetCross;
    case ShellIcon::remoteControl:
        return KitIcon::remoteControl;
    case ShellIcon::tv:
        return KitIcon::tv;
    case ShellIcon::liveTv:
        return KitIcon::liveTv;
    case ShellIcon::trophy:
        return KitIcon::trophy;
    case ShellIcon::groups:
        return KitIcon::groups;
    case ShellIcon::dumbbell:
        return KitIcon::dumbbell;
    case ShellIcon::schoolCap:
        return KitIcon::schoolCap;
    case ShellIcon::house:
        return KitIcon::house;
    case ShellIcon::arrowBack:
        return KitIcon::arrowBack;
    case ShellIcon::person:
        return KitIcon::person;
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return KitIcon::targetCross;
}

} // namespace

void paintShellIcon(QPainter& painter, ShellIcon icon, const QRectF& box, const QColor& colour)
{
    paintKitIcon(painter, kitIconOf(icon), box, colour);
}

QIcon shellIcon(ShellIcon icon, const QColor& colour, int size)
{
    return kitIcon(kitIconOf(icon), colour, size);
}

} // namespace tarvex::shell
