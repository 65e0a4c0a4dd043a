#pragma once

#include "modes/academy/module_page_texts.h"
#include "modes/academy/ui/module_page_frame.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"
#include "players/player.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;

#include <memory>
#include <optional>

namespace tarvex::modes
{
class TXTrainerService;
} // namespace tarvex::modes

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::academy
{

// The VE Divodavodo module page: the player's certificates of the event, the four-stage ladder with
// its requirements, personal best and Olympic progress, and the match start.
class TxChallengerPage : public ModulePageFrame
{
    Q_OBJECT

public:
    // Without a service (no database) the page shows that its progress could not be loaded. actions:
    // the share sheet of the certificates it opens; none: the desktop's own.
    TxChallengerPage(players::Player player, std::shared_ptr<modes::TXTrainerService> service,
        ModulePageClock clock = systemModulePageClock(), std::shared_ptr<shell::SystemActions> actions = {},
        QWidget* parent = nullptr);

    const std::optional<modes::TXTrainerProgress>& progress() const { return m_progress; }
    const QList<modes::TXTrainerCertificate>& certificates() const { return m_certificates; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void build();
    void start();
    // The certificate strip and its cards take their share of the view as it is now.
    void sizeAchievements();

    struct CertificateCard {
        QPointer<QPushButton> card;
        QPointer<QLabel> title;
        QString fullTitle;
    };

    players::Player m_player;
    std::shared_ptr<modes::TXTrainerService> m_service;
    std::shared_ptr<shell::SystemActions> m_actions;
    ModulePageClock m_clock;
    std::optional<modes::TXTrainerProgress> m_progress;
    QList<modes::TXTrainerCertificate> m_certificates;
    QPointer<QScrollArea> m_strip;
    QList<CertificateCard> m_cards;
};

} // namespace tarvex::academy
