/*
 * Keeps one process-wide route through which certificate screens plug in their title and page, so
 * the callers here need not know those screens.
 */
#include "academy/ui/module_certificate_route.h"

#include "modes/challenges/challenge_ladder.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::academy
{

namespace
{

ModuleCertificateRoute& heldRoute()
{
    // Built on first use, so a route can be set at any point of start-up.
    static ModuleCertificateRoute route;
    return route;
}

} // namespace

void setModuleCertificateRoute(ModuleCertificateRoute route)
{
    heldRoute() = std::move(route);
}

QString moduleCertificateTitle(const modes::TXTrainerCertificate& certificate)
{
    // Title and open are tested separately, so a route may fill in just one and keep the fallback
    // for the other.
    if (heldRoute().title) {
        return heldRoute().title(certificate);
    }
    return modes::challengeStageLabel(certificate.stage).toUpper();
}

void openAcademyCertificate(shell::Navigator& navigator, const modes::TXTrainerCertificate& certificate,
    const players::Player& player)
{
    if (heldRoute().open) {
        heldRoute().open(navigator, certificate, player);
        return;
    }
    navigator.push(new shell::NotAvailablePage(QStringLiteral("Academy certificate")));
}

} // namespace tarvex::academy
