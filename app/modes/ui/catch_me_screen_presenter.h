#pragma once

namespace tarvex::modes
{

// Puts the desktop Zirav Ov outcome views into the modes' presenter slot: the result dialogs over
// the shooting screen, and the certificate page whose close opens the challenge's own page.
void installCatchMeScreenPresenter();

} // namespace tarvex::modes
