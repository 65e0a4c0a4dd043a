#pragma once

#include "players/player.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QButtonGroup;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::accounts
{

class AccountLinkService;

// The "Which shooter are you?" sheet: one radio row per player, "Skip for now" and "Link".
class ShooterLinkSheet : public QWidget
{
    Q_OBJECT

public:
    ShooterLinkSheet(const QList<players::Player>& players, const std::optional<QString>& suggested,
        shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    std::optional<QString> selected() const { return m_selected; }

private:
    void select(const QString& playerId);

    shell::ModalOverlay* m_overlay;
    std::optional<QString> m_selected;
    QPushButton* m_link;
    QButtonGroup* m_group;
};

// Asks which local player the account belongs to, unless it is tied already (force asks anyway),
// and ties the chosen one. Errors of the reads and of the tie reach the caller.
QCoro::Task<> offerShooterLink(QWidget* context, std::shared_ptr<AccountLinkService> links,
    std::shared_ptr<players::PlayerRepository> repository, std::optional<QString> accountEmail, QString uid,
    bool force = false);

} // namespace tarvex::accounts
