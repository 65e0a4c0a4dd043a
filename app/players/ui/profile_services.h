#pragma once

#include "players/player_repository.h"
#include "storage/database_helper.h"
#include "training/session.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// What the profile screen and its sections read and write through.
struct ProfileServices {
    std::shared_ptr<storage::DatabaseHelper> helper {};
    std::shared_ptr<PlayerRepository> players {};
    // The player's sessions with their series and shots, newest first.
    std::function<QCoro::Task<QList<training::Session>>(QString playerId)> sessionsForPlayer {};

    // The registry's database, player repository and training records.
    static ProfileServices registered();
};

// A plain 4-second snack bar on the window of the widget.
void showProfileNotice(QWidget* widget, const QString& text);

// A busy indicator over the window that cannot be dismissed; it goes with this object.
class ProfileBusy
{
public:
    explicit ProfileBusy(QWidget* context);
    ~ProfileBusy();
    ProfileBusy(const ProfileBusy&) = delete;
    ProfileBusy& operator=(const ProfileBusy&) = delete;

private:
    QPointer<shell::ModalOverlay> m_overlay;
};

} // namespace tarvex::players
