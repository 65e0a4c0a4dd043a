#pragma once

#include "players/player.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::players
{
class PlayerPickerPanel;
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::range
{

class ControllerService;
class LaneManager;
class RangeDashboardPresenter;

// The Players overlay under the app bar's Players button: a player onto the selected lane, a
// player's past sessions, a new shooter added to the players.
class PlayersOverlayFlow : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        RangeDashboardPresenter* presenter = nullptr;
        std::shared_ptr<ControllerService> controller;
        std::shared_ptr<LaneManager> lanes;
        std::shared_ptr<players::PlayerRepository> players;
        std::shared_ptr<training::SessionRepository> sessions;
        std::shared_ptr<const players::ui::MatchReportPages> reports;
        // The button the overlay hangs under; none while the app bar has none.
        std::function<QWidget*()> anchor;
        std::function<void(const QString& text, const QColor& colour, int durationMs)> notice;
    };

    PlayersOverlayFlow(Parts parts, QWidget* screen);

    // Opens or closes the overlay by the dashboard's flag.
    void sync(bool shown);
    // The overlay goes at once (the dashboard is closing).
    void dismiss();
    players::PlayerPickerPanel* overlay() const { return m_overlay.data(); }

private:
    QCoro::Task<> assignPlayer(players::Player player);
    QCoro::Task<> addPlayer(players::Player player);

    Parts m_parts;
    QPointer<QWidget> m_screen;
    QPointer<players::PlayerPickerPanel> m_overlay;
};

} // namespace tarvex::range
