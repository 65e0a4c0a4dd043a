/*
 * Keeps the list of offered contexts and the current one, and emits changed after either is
 * replaced. Both begin as the personal context, and the list is not left empty. Creating a club
 * goes through the same reload and select steps as any other change.
 */
#include "accounts/clubs/workspace_model.h"

#include "accounts/clubs/club_argument_error.h"
#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_service.h"

namespace tarvex::clubs
{

WorkspaceModel::WorkspaceModel(ClubService& clubs, ClubPinVerifier& pins, QObject* parent)
    : QObject(parent)
    , m_clubs(clubs)
    , m_pins(pins)
{
}

void WorkspaceModel::selectContext(const ActingContext& context)
{
    if (!m_available.contains(context) || context == m_current) {
        return;
    }
    m_current = context;
    Q_EMIT changed();
}

QCoro::Task<> WorkspaceModel::reloadWorkspaces(std::optional<QString> profileId, QString uid)
{
    QList<ActingContext> contexts = co_await m_clubs.actingContextsFor(std::move(profileId), std::move(uid));
    if (contexts.isEmpty()) {
        contexts << ActingContext::personal();
    }
    m_available = contexts;
    if (!m_available.contains(m_current)) {
        // Falls back to the first entry, so the order the service returns decides where the user
        // lands.
        m_current = m_available.front();
    }
    Q_EMIT changed();
}

QCoro::Task<Club> WorkspaceModel::createClubFromHub(QString name, QString pin, QString profileId, QString uid)
{
    // A club without a PIN could be administered only by a Google re-sign-in.
    if (!isValidClubPin(pin)) {
        throw ClubArgumentError(QStringLiteral("pin"), QStringLiteral("must be exactly 4 digits"));
    }
    const Club club = co_await m_clubs.createClub(name, profileId, uid);
    co_await m_pins.setAdminPin(club.id, pin);
    co_await m_clubs.restampClubName(club);
    // Has to come before the search: the new club is not offered until the reload, and
    // selectContext ignores a context that is not offered.
    co_await reloadWorkspaces(profileId, uid);
    for (const ActingContext& context : std::as_const(m_available)) {
        if (context.clubId == club.id) {
            selectContext(context);
            break;
        }
    }
    co_return club;
}

} // namespace tarvex::clubs

#include "moc_workspace_model.cpp"
