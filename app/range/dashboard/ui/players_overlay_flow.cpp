#include "range/dashboard/ui/players_overlay_flow.h"

#include "players/player_repository.h"
#include "players/ui/add_shooter_dialog.h"
#include "players/ui/player_picker_panel.h"
#include "players/ui/player_session_history_dialog.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/dashboard_layout.h"
#include "range/dashboard/lane_session_commands.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "training/session_repository.h"

namespace tarvex::range
{

PlayersOverlayFlow::PlayersOverlayFlow(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
}

void PlayersOverlayFlow::dismiss()
{
    delete m_overlay.data();
}

void PlayersOverlayFlow::sync(bool shown)
{
    if (!shown) {
        // Its own buttons close it: it goes once their handlers have returned.
        if (m_overlay) {
            m_overlay->hide();
            m_overlay->deleteLater();
            m_overlay = nullptr;
        }
        return;
    }
    if (m_overlay) {
        return;
    }
    QWidget* anchor = m_parts.anchor ? m_parts.anchor() : nullptr;
    std::shared_ptr<players::PlayerRepository> repository = m_parts.players;
    if (anchor == nullptr || !repository) {
        return;
    }
    QPointer<PlayersOverlayFlow> self(this);
    players::PlayerPickerPanel::Callbacks callbacks;
    callbacks.onClose = [self] {
        if (self) {
            self->m_parts.presenter->setShowPlayersPanel(false);
        }
    };
    callbacks.onAssignToLane = [self](const players::Player& player) {
        if (self) {
            self->assignPlayer(player);
        }
    };
    callbacks.onViewSessions = [self](const players::Player& player) {
        if (!self || !self->m_screen) {
            return;
        }
        self->m_parts.presenter->setShowPlayersPanel(false);
        players::PlayerSessionHistoryDialog::open(
            self->m_screen, player, self->m_parts.sessions, self->m_parts.reports);
    };
    callbacks.onAddNew = [self] {
        if (!self || !self->m_screen) {
            return;
        }
        self->m_parts.presenter->setShowPlayersPanel(false);
        players::AddShooterDialog::open(self->m_screen, [self](const players::Player& player) {
            if (self) {
                self->addPlayer(player);
            }
        });
    };
    m_overlay = new players::PlayerPickerPanel(
        anchor, rangeDistanceMetres(m_parts.presenter->rangeType()), std::move(callbacks), repository);
    m_overlay->setObjectName(QStringLiteral("playersOverlay"));
    m_overlay->setAnchorLookup(m_parts.anchor);
    m_overlay->show();
    m_overlay->raise();
}

QCoro::Task<> PlayersOverlayFlow::assignPlayer(players::Player player)
{
    const std::optional<int> lane = m_parts.presenter->selectedLane();
    if (!lane) {
        m_parts.notice(
            QStringLiteral("Select a lane first to assign this player"), QColor(0x21, 0x26, 0x2D), 2000);
        co_return;
    }
    const std::optional<LaneState> state = m_parts.lanes->getLane(*lane);
    const SessionType type = state && state->sessionType ? *state->sessionType : SessionType::unlimited;
    if (m_parts.controller) {
        controllerLaneCommands(*m_parts.controller)
            .assignShooterToLane(*lane, player, players::primaryEventType(player), type);
    }
    m_parts.presenter->setShowPlayersPanel(false);
}

QCoro::Task<> PlayersOverlayFlow::addPlayer(players::Player player)
{
    QPointer<PlayersOverlayFlow> self(this);
    std::shared_ptr<players::PlayerRepository> repository = m_parts.players;
    if (!repository) {
        co_return;
    }
    const std::optional<players::Player> stored = co_await repository->createPlayer(player);
    if (self && stored) {
        self->m_parts.notice(QStringLiteral("Added %1").arg(stored->name), QColor(0x3F, 0xB9, 0x50), 4000);
    }
}

} // namespace tarvex::range

#include "moc_players_overlay_flow.cpp"
