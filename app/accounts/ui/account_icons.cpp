/*
 * Turns an account sign into a QIcon by mapping it to the shared icon kit's own sign, which the
 * kit then renders in the caller's colour and size.
 */
#include "accounts/ui/account_icons.h"

#include "shell/ui/icon_kit.h"

namespace tarvex::accounts
{

namespace
{

shell::KitIcon kitIconOf(AccountIcon icon)
{
    switch (icon) {
    case AccountIcon::google:
        return shell::KitIcon::google;
    case AccountIcon::phone:
        return shell::KitIcon::phone;
    case AccountIcon::email:
        return shell::KitIcon::mail;
    case AccountIcon::mailRead:
        return shell::KitIcon::mailRead;
    case AccountIcon::manageAccounts:
        return shell::KitIcon::manageAccounts;
    case AccountIcon::logOut:
        return shell::KitIcon::logOut;
    }
    // Reached only by a value outside the enumerators, as the switch has no default.
    return shell::KitIcon::mail;
}

} // namespace

QIcon accountIcon(AccountIcon icon, const QColor& colour, int size)
{
    return shell::kitIcon(kitIconOf(icon), colour, size);
}

} // namespace tarvex::accounts
