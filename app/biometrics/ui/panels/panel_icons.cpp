/*
 * Maps each panel icon kind to a shell kit icon and has the kit draw it in the asked colour and
 * side length. Panel code names only PanelIcon, so changing the drawing behind a kind touches just
 * the switch here.
 */
#include "biometrics/ui/panels/panel_icons.h"

#include "shell/ui/icon_kit.h"

namespace tarvex::biometrics
{

namespace
{

shell::KitIcon kitIconOf(PanelIcon kind)
{
    // The switch has no default label, so a compiler that warns about unhandled enumerators points
    // here when PanelIcon gains one.
    switch (kind) {
    case PanelIcon::head:
        return shell::KitIcon::head;
    case PanelIcon::list:
        return shell::KitIcon::list;
    case PanelIcon::opacity:
        return shell::KitIcon::opacity;
    case PanelIcon::minimise:
        return shell::KitIcon::minimise;
    case PanelIcon::close:
        return shell::KitIcon::closeWide;
    case PanelIcon::expand:
        return shell::KitIcon::chevronDown;
    case PanelIcon::grip:
        return shell::KitIcon::grip;
    case PanelIcon::size:
        return shell::KitIcon::frameSize;
    case PanelIcon::layers:
        return shell::KitIcon::layers;
    case PanelIcon::layersFilled:
        return shell::KitIcon::layersFilled;
    case PanelIcon::eyeOpen:
        return shell::KitIcon::eyeWide;
    case PanelIcon::eyeClosed:
        return shell::KitIcon::eyeShut;
    case PanelIcon::heart:
        return shell::KitIcon::heart;
    case PanelIcon::touch:
        return shell::KitIcon::touch;
    case PanelIcon::refresh:
        return shell::KitIcon::refreshWide;
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return shell::KitIcon::head;
}

} // namespace

QIcon panelIcon(PanelIcon kind, const QColor& colour, int side)
{
    return shell::kitIcon(kitIconOf(kind), colour, side);
}

} // namespace tarvex::biometrics
