#pragma once

#include "range/lane_tools/ui/lane_detail_panel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QWidget;

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::target
{
class NetworkScan;
} // namespace tarvex::target

namespace tarvex::range
{

class ControllerService;
class LaneManager;
class LaneTransfer;
class RangeDashboardPresenter;
class RelayResume;
class ShotCorrections;
class TargetControlsBar;

// The selected lane's detail panel beside the lane grid and what it starts on its lane: the
// session commands, clear and disconnect, the motor settings and the replacement of the target,
// and in a competition relay the jury's shot corrections and the lane transfer.
class LaneDetailFlow : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        RangeDashboardPresenter* presenter = nullptr;
        std::shared_ptr<ControllerService> controller;
        std::shared_ptr<LaneManager> lanes;
        std::shared_ptr<target::NetworkScan> scan;
        std::shared_ptr<players::PlayerRepository> players;
        LaneDetailTiming timing {};
        // The competition records: the first when it gives one, else the dashboard's own.
        std::function<std::shared_ptr<competition::CompetitionRepository>()> competitionRecords;
        std::shared_ptr<competition::CompetitionRepository> competition;
        std::function<std::shared_ptr<RelayResume>()> relayResume;
        std::function<QCoro::Task<bool>(int lane)> restoreShotsToNewTarget;
        // Forgets a lane's headband readings once a transfer moved its shooter away.
        std::function<void(int lane)> clearLaneBiometrics;
        // The target controls bar, made after the lane column.
        std::function<TargetControlsBar*()> targetBar;
        std::function<void(const QString& title)> notAvailable;
        std::function<bool()> shown;
        std::function<void(const QString& text, const QColor& colour, int durationMs)> notice;
    };

    LaneDetailFlow(Parts parts, QWidget* screen);

    // Where the panel goes: first in the side row of the side panel.
    void setSidePanel(QWidget* sidePanel, QBoxLayout* sideRow);
    // Shows the lane's panel, or none; a panel of another lane goes.
    void show(std::optional<int> lane);
    void setScreenWidth(int width);
    LaneDetailPanel* panel() const { return m_panel.data(); }

private:
    void clearLane(int lane);
    void disconnectLane(int lane);
    QCoro::Task<> openReplaceMachine(int lane);
    // The jury's corrections and the lane transfer of a competition relay; null without competition data.
    ShotCorrections* corrections();
    LaneTransfer* transfer();
    std::shared_ptr<competition::CompetitionRepository> competitionRecords() const;

    Parts m_parts;
    QPointer<QWidget> m_screen;
    QWidget* m_sidePanel = nullptr;
    QBoxLayout* m_sideRow = nullptr;
    QPointer<LaneDetailPanel> m_panel;
    std::shared_ptr<competition::CompetitionRepository> m_competitionRepository;
    std::shared_ptr<RelayResume> m_relayResume;
    ShotCorrections* m_corrections = nullptr;
    LaneTransfer* m_transfer = nullptr;
};

} // namespace tarvex::range
