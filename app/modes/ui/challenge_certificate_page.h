#pragma once

#include "modes/challenges/trainer_certificate.h"

#include <QString>

#include <memory>

namespace tarvex::players::ui
{
struct MatchReportPages;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::solo
{
class HomeScreenController;
}

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::modes
{

// The full-page certificate over the shooting screen of a stage challenge, with the run's session
// to review; its close puts the challenge's own Academy page (moduleKey: "catchMe", "spread",
// "challenger"), out of the pages handed in, in the place of the shooting screen. Its share goes to
// the actions' share sheet, its review to the report the report pages build. The pages outlive the
// certificate.
void openChallengeCertificatePage(solo::HomeScreenController& screen, const TXTrainerCertificate& certificate,
    const QString& moduleKey, std::shared_ptr<shell::SystemActions> actions,
    const players::PlayerPages* pages, std::shared_ptr<const players::ui::MatchReportPages> reports);

} // namespace tarvex::modes
