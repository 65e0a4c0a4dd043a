#pragma once

namespace tarvex::modes
{

// Puts the desktop DI Vedevu and VE Divodavodo outcome views into the modes' presenter slot: the
// result dialogs over the shooting screen, whose close resets the run and leaves the screen, and
// the certificate page whose close opens the challenge's own page.
void installTxChallengeScreenPresenter();

} // namespace tarvex::modes
