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

// Puts the desktop DI Vedevu and VE Divodavodo outcome views into the application's challenge presenters: the
// result dialogs over the shooting screen, whose close resets the run and leaves the screen, and
// the certificate page whose close opens the challenge's own page.
// The certificate's share sheet and the challenger badge's service are the locator's when they open;
// the challenge's page comes out of the player pages, which outlive every run.
void installTxChallengeScreenPresenter(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    ChallengeDesktopPresenters& presenters, const players::PlayerPages& pages);

} // namespace tarvex::modes
