#pragma once

#include "accounts/clubs/remote_club_service.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tarvex::accounts
{
class AuthService;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::clubs
{

// "My club (cloud)": the account's club as its cloud copy shows it, read-only, or the coach's
// entry of an invite code.
class CloudClubScreen : public QWidget
{
    Q_OBJECT

public:
    // Handed over by the screen's factory and asked for when the screen needs them: a missing
    // cloud service fails the step that needs it, a missing sign-in service reads as signed out.
    struct Services {
        std::function<std::shared_ptr<accounts::AuthService>()> auth;
        std::function<std::shared_ptr<RemoteClubService>()> remoteClubs;
        // Takes a session's export onto the clipboard; none: the desktop's own.
        std::shared_ptr<shell::SystemActions> actions;
    };

    explicit CloudClubScreen(Services services, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    const std::optional<QString>& message() const { return m_message; }
    const std::optional<ClubCloudView>& view() const { return m_view; }
    QString titleText() const;

    QCoro::Task<> connectWithCode();
    QCoro::Task<> openSession(Json session);

private:
    QCoro::Task<> start();
    QCoro::Task<> loadClub(QString clubId);
    void rebuild();
    QWidget* inviteEntry();
    QWidget* clubList();

    Services m_services;
    bool m_busy = true;
    std::optional<QString> m_uid;
    std::optional<QString> m_remoteClubId;
    std::optional<ClubCloudView> m_view;
    std::optional<QString> m_message;
    QString m_typedCode;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_holder = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace tarvex::clubs
