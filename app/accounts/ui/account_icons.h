#pragma once

#include <QColor>
#include <QIcon>

namespace tarvex::accounts
{

// The signs of the account screens that the bundled faces lack, drawn as line icons.
enum class AccountIcon {
    google,
    phone,
    email,
    mailRead,
    manageAccounts,
    logOut,
};

QIcon accountIcon(AccountIcon icon, const QColor& colour, int size = 24);

} // namespace tarvex::accounts
