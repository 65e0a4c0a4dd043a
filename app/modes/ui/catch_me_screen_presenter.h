#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::solo
{
struct SoloModeEngines;
}

namespace tarvex::modes
{

// Puts the desktop Zirav Ov outcome views into the modes' presenter slot: the result dialogs over
// the shooting screen, the certificate page whose close opens the challenge's own page, and the
// run's tracker card under the score panel. The certificate's share sheet is the locator's when the
// certificate opens.
void installCatchMeScreenPresenter(shell::ServiceLocator& locator, solo::SoloModeEngines& engines);

} // namespace tarvex::modes
