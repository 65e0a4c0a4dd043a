#pragma once

#include "range/lane_tools/lane_detail_view.h"

#include <QFrame>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::range
{

class ControllerService;
class LaneManager;
class LaneSessionSections;
class LaneShotList;

// What the panel hands to the dashboard; the dashboard talks to the targets.
struct LaneDetailActions {
    std::function<void()> onClose;
    std::function<void()> onStart;
    std::function<void()> onPause;
    std::function<void()> onResume;
    std::function<void()> onStop;
    // "CLEAR" and "NEW SESSION".
    std::function<void()> onClear;
    std::function<void()> onSkipSighting;
    // Answers whether the lane is back.
    std::function<QCoro::Task<bool>()> onReconnect;
    std::function<void()> onDisconnect;
    std::function<void()> onMotorSettings;
    std::function<void()> onReplaceMachine;
    // "Correct" with the lane's match shots as they were at the press.
    std::function<void(const ShotList& matchShots)> onCorrectShots;
    // "Transfer to Another Lane" on the competitor card.
    std::function<void()> onTransferLane;
};

struct LaneDetailServices {
    LaneManager* lanes = nullptr;
    // Competition mode and the lane setters; without it the panel is in practice mode.
    ControllerService* controller = nullptr;
    std::shared_ptr<players::PlayerRepository> players;
};

struct LaneDetailTiming {
    int tickMs = 1000;
    // Microseconds since the epoch for the clock; the wall clock when empty.
    std::function<qint64()> clockUs;
};

// The range officer's side panel for one lane: its connection, the settings
// and scores of its session, the phase and clock, every shot, and the lane's
// commands. It owns no lane data: each redraw reads the lane's current state.
// It redraws when the lane changes and once a second for the clock.
class LaneDetailPanel : public QFrame
{
    Q_OBJECT

public:
    LaneDetailPanel(int lane, LaneDetailServices services, LaneDetailActions actions,
        LaneDetailTiming timing = {}, QWidget* parent = nullptr);
    ~LaneDetailPanel() override;

    int lane() const { return m_lane; }
    const LaneDetailView& view() const { return m_view; }
    bool reconnecting() const { return m_reconnecting; }
    // The panel's width for the screen it sits in.
    void setScreenWidth(int width);

    void redraw();
    QPushButton* button(const QString& objectName) const;
    QString text(const QString& objectName) const;
    LaneShotList* shotList() const { return m_shotList; }
    LaneSessionSections* sections() const { return m_sections; }

private:
    QCoro::Task<> reconnect();
    QPushButton* addButton(const QString& objectName, const QString& text, QWidget* parent);
    void watchLane();
    void unwatchLane();

    int m_lane;
    LaneDetailServices m_services;
    LaneDetailActions m_actions;
    LaneDetailTiming m_timing;
    LaneDetailView m_view;
    bool m_reconnecting = false;
    int m_listener = 0;
    QTimer* m_ticker;

    QFrame* m_header;
    QLabel* m_title;
    QLabel* m_link;
    QPushButton* m_connection;
    QWidget* m_settingsHost;
    QWidget* m_competitorHost;
    QWidget* m_scoringHost;
    LaneSessionSections* m_sections;
    QWidget* m_shotDetails;
    QPushButton* m_correct;
    LaneShotList* m_shotList;
    QFrame* m_phaseStrip;
    QLabel* m_phaseName;
    QLabel* m_phaseShots;
    QLabel* m_clockSign;
    QLabel* m_clock;
    QLabel* m_timeUp;
    QFrame* m_statusBox;
    QLabel* m_statusSign;
    QLabel* m_statusTitle;
    QLabel* m_statusCount;
    QPushButton* m_assign;
    QPushButton* m_start;
    QPushButton* m_newSession;
};

} // namespace tarvex::range
