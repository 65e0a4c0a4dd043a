#pragma once

#include "players/player.h"
#include "range/controller/lane_state.h"
#include "shell/ui/icon_kit.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::range
{

class ControllerService;
class LaneManager;

// The setting and scoring sections of the lane detail panel: SHOOTER, EVENT
// and SESSION TYPE (or the competitor card in a competition), SCORING and
// SERIES. Every change goes to the lane registry or the controller, whose
// notifications redraw the panel; nothing is kept here but the player list
// and the search text.
class LaneSessionSections : public QObject
{
    Q_OBJECT

public:
    struct Hosts {
        QWidget* settings = nullptr;
        QWidget* competitor = nullptr;
        QWidget* scoring = nullptr;
    };

    LaneSessionSections(int lane, LaneManager* lanes, ControllerService* controller,
        std::shared_ptr<players::PlayerRepository> players, Hosts hosts, QObject* parent = nullptr);

    // Redraws from the lane's state; a section is rebuilt only when what it shows changed.
    void show(const LaneState& lane, bool competition);

    bool playersLoading() const { return m_loading; }
    const QList<players::Player>& shownPlayers() const { return m_filtered; }
    QLineEdit* searchField() const { return m_search; }
    QCoro::Task<> loadRecentPlayers();

Q_SIGNALS:
    // The player list arrived or the filter changed.
    void playersShown();
    // "Transfer to Another Lane" on the competitor card.
    void transferRequested();

private:
    // A section of chips of which the lane's value is the selected one; locked while a session runs.
    struct ChipSection {
        struct Chip {
            QString label;
            QString subLabel;
            bool selected = false;
            std::function<void()> choose;
        };
        shell::KitIcon sign;
        QString title;
        QString objectName;
        QString lockedText;
        QList<Chip> chips;
    };
    void buildChipSection(QWidget* section, const ChipSection& chipSet, bool locked);
    void buildShooterSection(const LaneState& lane);
    void buildEventSection(const LaneState& lane);
    void buildSessionTypeSection(const LaneState& lane);
    void buildScoringSection(const LaneState& lane, bool competition);
    void buildCompetitorCard(const LaneState& lane);
    void fillPlayerResults();
    void pickPlayer(const players::Player& player);
    QCoro::Task<> addPlayer(players::Player player);
    void notice(const QString& text);
    void clear(QWidget* section);

    int m_lane;
    QPointer<LaneManager> m_lanes;
    QPointer<ControllerService> m_controller;
    std::shared_ptr<players::PlayerRepository> m_players;
    Hosts m_hosts;
    QList<players::Player> m_all;
    QList<players::Player> m_filtered;
    bool m_loading = true;

    QWidget* m_shooter;
    QWidget* m_event;
    QWidget* m_sessionType;
    QWidget* m_competitor;
    QWidget* m_scoring;
    QWidget* m_series;
    QLineEdit* m_search;
    QWidget* m_results = nullptr;
    QString m_shooterKey;
    QString m_eventKey;
    QString m_sessionTypeKey;
    QString m_competitorKey;
    QString m_scoringKey;
};

} // namespace tarvex::range
