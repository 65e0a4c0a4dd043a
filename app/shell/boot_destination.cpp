/*
 * Maps the stored role to a start screen, and a start screen to its text, with one switch each.
 */
#include "shell/boot_destination.h"

namespace tarvex::shell
{

BootDestination destinationFor(AppMode mode)
{
    switch (mode) {
    case AppMode::controller:
        return BootDestination::controllerHome;
    case AppMode::display:
        return BootDestination::laneDisplay;
    case AppMode::tvDisplay:
        return BootDestination::tvDisplay;
    // Training leaves the switch, so a value outside the enum also ends at the training door. With
    // no default label, the compiler can warn when a new role is not handled.
    case AppMode::training:
        break;
    }
    return BootDestination::trainingDoor;
}

QString toText(BootDestination destination)
{
    switch (destination) {
    case BootDestination::controllerHome:
        return QStringLiteral("BootDestination.controllerHome");
    case BootDestination::laneDisplay:
        return QStringLiteral("BootDestination.laneDisplay");
    case BootDestination::tvDisplay:
        return QStringLiteral("BootDestination.tvDisplay");
    case BootDestination::trainingDoor:
        break;
    }
    return QStringLiteral("BootDestination.trainingDoor");
}

} // namespace tarvex::shell
