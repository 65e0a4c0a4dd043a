#pragma once

#include <QString>

namespace tarvex::solo
{
class HomeScreenController;
}

namespace tarvex::modes
{

// The full-page certificate over the shooting screen of a stage challenge; its close puts the
// challenge's own Academy page (moduleKey: "catchMe", "spread", "challenger") in the place of the
// shooting screen.
void openChallengeCertificatePage(solo::HomeScreenController& screen, const QString& moduleKey);

} // namespace tarvex::modes
