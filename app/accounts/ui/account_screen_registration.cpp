/*
 * Fills the shell's builders for the account chip, sign-in, account and Management screens with
 * lambdas that make a new widget at each call. The services are gathered anew at each call too, so
 * a screen sees what is registered when it opens.
 */
#include "accounts/ui/account_screen_registration.h"

#include "accounts/ui/account_chip.h"
#include "accounts/ui/account_screen.h"
#include "accounts/ui/account_screen_services.h"
#include "accounts/ui/management_hub.h"
#include "accounts/ui/sign_in_screen.h"
#include "shell/service_locator.h"
#include "shell/ui/role_screens.h"

namespace tarvex::accounts
{

// The lambdas hold locator and clubScreens by reference, so both must live as long as screens can
// call them.
void registerAccountScreens(
    shell::RoleScreens& screens, shell::ServiceLocator& locator, const ClubScreenSlots& clubScreens)
{
    // The screens' factories read the registry; the screens get what they use.
    screens.accountChip = [&locator, &clubScreens](std::function<void()> onChange) -> QWidget* {
        return new AccountChip(accountScreenServices(locator, &clubScreens), std::move(onChange));
    };
    screens.signIn = [&locator, &clubScreens] { return new SignInScreen(accountScreenServices(locator, &clubScreens)); };
    screens.account = [&locator, &clubScreens] { return new AccountScreen(accountScreenServices(locator, &clubScreens)); };
    screens.accountHub = [&clubScreens] { return new ManagementHub(&clubScreens); };
}

} // namespace tarvex::accounts
