#pragma once

#include "accounts/clubs/acting_context.h"
#include "accounts/clubs/club.h"

#include <QList>
#include <QObject>

#include <QCoroTask>

#include <optional>

namespace tarvex::clubs
{

class ClubPinVerifier;
class ClubService;

// The workspaces a signed-in user may act in (personally, or for one of the clubs) and the one the
// user acts in now.
class WorkspaceModel : public QObject
{
    Q_OBJECT

public:
    WorkspaceModel(ClubService& clubs, ClubPinVerifier& pins, QObject* parent = nullptr);

    const ActingContext& current() const { return m_current; }
    QList<ActingContext> availableContexts() const { return m_available; }
    // A context that is not offered is ignored; the current one changes nothing.
    void selectContext(const ActingContext& context);
    // The offered list anew; the current context falls back to the personal one when it went.
    QCoro::Task<> reloadWorkspaces(std::optional<QString> profileId, QString uid);
    // A new club owned by the account, with its admin PIN, made current; its name is written on the
    // owner's profile. A PIN that is not four digits is refused before anything is written.
    QCoro::Task<Club> createClubFromHub(QString name, QString pin, QString profileId, QString uid);

Q_SIGNALS:
    void changed();

private:
    ClubService& m_clubs;
    ClubPinVerifier& m_pins;
    ActingContext m_current = ActingContext::personal();
    QList<ActingContext> m_available { ActingContext::personal() };
};

} // namespace tarvex::clubs
