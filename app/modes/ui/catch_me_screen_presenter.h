#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::solo
{
struct SoloModeEngines;
}

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::modes
{

struct ChallengeDesktopPresenters;

// Puts the desktop Zirav Ov outcome views into the application's challenge presenters: the result
// dialogs over the shooting screen and the certificate page whose close opens the challenge's own
// page; and the run's tracker card under the score panel among the solo screen's engines. The
// certificate's share sheet is the locator's when the certificate opens; the challenge's page comes
// out of the player pages, which outlive every run.
void installCatchMeScreenPresenter(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    ChallengeDesktopPresenters& presenters, const players::PlayerPages& pages);

} // namespace tarvex::modes
