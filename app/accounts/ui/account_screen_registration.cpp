#include "accounts/ui/account_screen_registration.h"

#include "accounts/ui/account_chip.h"
#include "accounts/ui/account_screen.h"
#include "accounts/ui/management_hub.h"
#include "accounts/ui/sign_in_screen.h"
#include "shell/ui/role_screens.h"

namespace tarvex::accounts
{

void registerAccountScreens()
{
    shell::RoleScreens& screens = shell::roleScreens();
    screens.accountChip
        = [](std::function<void()> onChange) -> QWidget* { return new AccountChip(std::move(onChange)); };
    screens.signIn = [] { return new SignInScreen; };
    screens.account = [] { return new AccountScreen; };
    screens.accountHub = [] { return new ManagementHub; };
}

} // namespace tarvex::accounts
