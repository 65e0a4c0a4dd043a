#pragma once

#include "modes/challenges/trainer_certificate.h"
#include "players/player.h"

#include <QString>

#include <functional>

namespace tarvex::shell
{
class Navigator;
}

namespace tarvex::academy
{

// How a module page shows one of its certificates: its title on the achievements row, and the full
// certificate page that a tap opens on top. The certificate screens put theirs in when they start;
// until then the row reads the stage in capitals and a tap opens "Academy certificate is not
// available yet.".
struct ModuleCertificateRoute {
    std::function<QString(const modes::TXTrainerCertificate&)> title;
    std::function<void(shell::Navigator&, const modes::TXTrainerCertificate&, const players::Player&)> open;
};

void setModuleCertificateRoute(ModuleCertificateRoute route);
QString moduleCertificateTitle(const modes::TXTrainerCertificate& certificate);
void openAcademyCertificate(shell::Navigator& navigator, const modes::TXTrainerCertificate& certificate,
    const players::Player& player);

} // namespace tarvex::academy
